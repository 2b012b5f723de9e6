// zepo-bench-bare — the bare Qt 6 programs that zepo-bench measures the game
// against; run by zepo-bench, one mode a run:
//   --start    one window, one label: reports when its first paint is done
//   --idle     that window, doing nothing: CPU over a few seconds
//   --timer    that window and one 10 ms timer: CPU and ticks
//   --windows  19 windows and 40 full-window pictures, each window shown
//   --frame    one full-window picture painted again and again
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <memory>
#include <vector>

#include "tools/bench/probe.h"

using namespace zepo::bench;

namespace {

constexpr int kSettleMs = 1000;
constexpr int kMeasureMs = 4000;

// Reports the end of the first paint of any window, then quits.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !done_) {
            done_ = true;
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    report("first_paint_ns", double(monotonic_ns()));
                    report("libraries", mapped_libraries());
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(o, e);
    }

private:
    bool done_ = false;
};

class Picture : public QWidget {
public:
    explicit Picture(const QImage* image) : image_(image) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(500, 400);
    }
    const QImage* image_;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, *image_);
    }
};

QImage drawn_picture(int n) {
    QImage img(500, 400, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(img.rect(), QColor::fromHsv(n * 9 % 360, 120, 200));
    p.setPen(Qt::black);
    for (int i = 0; i < 40; ++i) p.drawLine(i * 12, 0, 500 - i * 12, 400);
    return img;
}

// CPU spent over the measuring window, after the window has settled.
int measure_cpu(const int* ticks) {
    long long cpu0 = 0, t0 = 0;
    int ticks0 = 0;
    QTimer::singleShot(kSettleMs, [&] {
        cpu0 = cpu_ns();
        t0 = monotonic_ns();
        ticks0 = ticks ? *ticks : 0;
    });
    QTimer::singleShot(kSettleMs + kMeasureMs, [&] {
        report("cpu_ns", double(cpu_ns() - cpu0));
        report("wall_ns", double(monotonic_ns() - t0));
        report("ticks", ticks ? *ticks - ticks0 : 0);
        QCoreApplication::exit(0);
    });
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    const long long entered = monotonic_ns();
    QApplication app(argc, argv);
    report("main_ns", double(entered));
    report("app_ns", double(monotonic_ns()));
    const char* mode = argc > 1 ? argv[1] : "--start";
    QLabel label(QStringLiteral("Z.E.P.O."));
    if (!std::strcmp(mode, "--start")) {
        FirstPaint watch;
        app.installEventFilter(&watch);
        label.show();
        return QApplication::exec();
    }
    if (!std::strcmp(mode, "--idle")) {
        label.show();
        return measure_cpu(nullptr);
    }
    if (!std::strcmp(mode, "--timer")) {
        label.show();
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(10);
        return measure_cpu(&ticks);
    }
    if (!std::strcmp(mode, "--windows")) {
        std::vector<QImage> pictures;
        for (int i = 0; i < 40; ++i) pictures.push_back(drawn_picture(i));
        std::vector<std::unique_ptr<Picture>> windows;
        for (int i = 0; i < 19; ++i) {
            windows.push_back(std::make_unique<Picture>(&pictures[std::size_t(i * 2)]));
            windows.back()->show();
            QCoreApplication::processEvents();
        }
        report("peak_kib", double(status_kib("VmHWM")));
        return 0;
    }
    if (!std::strcmp(mode, "--frame")) {
        const QImage picture = drawn_picture(1);
        Picture w(&picture);
        w.show();
        wait_exposed(w);
        constexpr int kFrames = 2000;
        const long long t0 = monotonic_ns();
        for (int i = 0; i < kFrames; ++i) w.repaint();
        report("frame_ns", double(monotonic_ns() - t0) / kFrames);
        return 0;
    }
    std::fprintf(stderr, "zepo-bench-bare: unknown mode %s\n", mode);
    return 2;
}
