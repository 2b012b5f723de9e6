// The game started where no window can be opened: one line of its own on
// standard error and status 1, rather than Qt's abort.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

struct Place {
    const char* name;
    const char* display;  // nullptr: unset
    const char* wayland;
    const char* says;
};

class NoDisplay : public ::testing::TestWithParam<Place> {};

TEST_P(NoDisplay, SaysSoInOneLineAndExitsWithOne) {
    const Place& p = GetParam();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
    if (p.display) env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(p.display));
    if (p.wayland) env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(p.wayland));
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(ZEPO_GAME), {});
    ASSERT_TRUE(game.waitForFinished(60'000)) << "the game did not end";
    const QString err = QString::fromUtf8(game.readAllStandardError());
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(game.exitCode(), 1) << err.toStdString();
    EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
    EXPECT_TRUE(err.startsWith(QStringLiteral("zepo: no display: "))) << err.toStdString();
    EXPECT_TRUE(err.contains(QString::fromLatin1(p.says))) << err.toStdString();
}

const Place places[] = {
    {"Unset", nullptr, nullptr, "neither DISPLAY nor WAYLAND_DISPLAY"},
    {"XServerAbsent", ":9999", nullptr, "DISPLAY=:9999"},
    {"WaylandAbsent", nullptr, "zepo-nowhere", "WAYLAND_DISPLAY=zepo-nowhere"},
};
INSTANTIATE_TEST_SUITE_P(Game, NoDisplay, ::testing::ValuesIn(places),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
