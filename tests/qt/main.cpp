// The Qt host's tests need one application object for all of them.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // No display is needed; listing the tests must work without one too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
