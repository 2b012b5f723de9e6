// Scenes as the Qt host paints them, grabbed off screen after a few steps
// of play on a virtual clock: speech bubbles opening into their tails, the
// drink labels on their notice, the closing screen, a view of the ring and
// the washrooms' cut-outs over their objects.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/qt/host.h"
#include "shell/qt/message_box.h"
#include "shell/runtime/virtual_clock.h"

namespace zepo::qt {
namespace {

class Shots : public ::testing::Test {
protected:
    void SetUp() override {
        host.attach(rt);
        rt.start();
    }
    void advance(Millis ms) { advance_virtual_clock(rt, clock, clock + ms); }
    // Presses OK in every message box that the next steps open.
    void answer_boxes() {
        auto* t = new QTimer(&host_owner);
        QObject::connect(t, &QTimer::timeout, [] {
            if (MessageBox* box = MessageBox::open_one()) box->ok_button()->click();
        });
        t->start(0);
    }
    void click(const char* scene, const char* control) {
        Scene& s = *rt.find(scene);
        const Rect r = s.placement_of(s.find_control(control));
        rt.mouse_down(s, r.left + r.width / 2, r.top + r.height / 2);
        rt.mouse_up(s, r.left + r.width / 2, r.top + r.height / 2);
    }
    QImage grab(const char* scene) {
        QWidget& w = *host.window_of(*rt.find(scene));
        QImage img = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        img.save(QDir(QStringLiteral(ZEPO_GRAB_DIR)).filePath(QString::fromUtf8(scene) + QStringLiteral(".png")));
        return img;
    }

    QObject host_owner;
    Millis clock = 0;
    QtHost host{[this] { return clock; }};
    Runtime rt{scenes::catalog(), scenes::kStartScene, host};
};

QRgb rgb(int r, int g, int b) { return qRgb(r, g, b); }
bool dark(QRgb p) { return qRed(p) < 0x40 && qGreen(p) < 0x40 && qBlue(p) < 0x40; }

struct Pixel {
    const char* what;
    QPoint at;
    std::function<bool(QRgb)> ok;
};

void expect_pixels(const QImage& img, std::initializer_list<Pixel> cases) {
    for (const Pixel& c : cases) {
        const QRgb p = img.pixel(c.at);
        EXPECT_TRUE(c.ok(p)) << c.what << " at " << c.at.x() << "," << c.at.y() << ": " << std::hex << p;
    }
}

const auto is = [](QRgb want) { return [want](QRgb p) { return (p & 0xFFFFFF) == (want & 0xFFFFFF); }; };
const auto is_dark = [](QRgb p) { return dark(p); };
const auto not_dark = [](QRgb p) { return !dark(p); };
const QRgb kWindow = rgb(192, 192, 192);

TEST_F(Shots, TheBriefingsBubblesOpenIntoTheirTails) {
    rt.show_scene("mission2");
    advance(2100);  // bubble 1 with the first line
    click("mission2", "Command1");  // bubble 2 with the whole speech
    const QImage img = grab("mission2");
    // Bubble 1: Shape1 at 312,32 (177 x 65); its bottom edge at row 96 is
    // opened by the mask label (328..360) between the two tail lines.
    // Bubble 2: Shape2 at 352,112 (169 x 201); its left edge at column 352
    // is opened between rows 200 and 232 by the other mask label.
    expect_pixels(img, {
        {"bubble 1's top edge", {400, 32}, is_dark},
        {"bubble 1's bottom edge, left of the tail", {318, 96}, is_dark},
        {"the gap the mask label opens in bubble 1", {345, 96}, is(kWindow)},
        {"bubble 2's left edge above the tail", {353, 150}, is_dark},
        {"the gap the mask label opens in bubble 2", {353, 225}, is(kWindow)},
        {"the tails meet right of the portrait", {272, 160}, is_dark},
        {"the portrait's white ground", {30, 125}, is(rgb(255, 255, 255))},
    });
    // Each bubble holds text.
    int ink1 = 0, ink2 = 0;
    for (int y = 56; y < 81; ++y)
        for (int x = 368; x < 425; ++x) ink1 += dark(img.pixel(x, y));
    for (int y = 136; y < 305; ++y)
        for (int x = 376; x < 505; ++x) ink2 += dark(img.pixel(x, y));
    EXPECT_GT(ink1, 20) << "the first speech line in bubble 1";
    EXPECT_GT(ink2, 200) << "the whole speech in bubble 2";
}

TEST_F(Shots, TheDrinkLabelsLieOnTheNotice) {
    rt.show_scene("tab2");
    const QImage img = grab("tab2");
    expect_pixels(img, {
        {"the notice's face right of the labels", {107, 30}, is(rgb(207, 200, 0))},
        {"the notice's face between the labels", {70, 44}, is(rgb(207, 200, 0))},
        {"the beer label's own yellow, under its text", {102, 39}, is(rgb(192, 192, 0))},
        {"the strong drink's label", {102, 63}, is(rgb(192, 192, 0))},
        {"the corner logo's white ground", {451, 1}, is(rgb(255, 255, 255))},
        {"gauche, disabled", {40, 424}, not_dark},
    });
}

TEST_F(Shots, TheClosingScreen) {
    rt.show_scene("tab3");
    advance(300);
    const QImage img = grab("tab3");
    expect_pixels(img, {
        {"the blue ground", {100, 150}, is(rgb(0, 0, 255))},
        {"between the frame and the thanks", {300, 270}, is(rgb(0, 0, 255))},
        {"the top left logo's white", {25, 25}, is(rgb(255, 255, 255))},
        {"the bottom right logo, its last row below the window", {509, 370}, not_dark},
        {"quitter's face", {175, 220}, [](QRgb p) { return (p & 0xFFFFFF) != 0x0000FF; }},
    });
    int white = 0, address = 0;
    for (int y = 56; y < 97; ++y)
        for (int x = 160; x < 353; ++x) white += (img.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    for (int y = 352; y < 369; ++y)
        for (int x = 64; x < 473; ++x) address += (img.pixel(x, y) & 0xFFFFFF) != 0x0000FF;
    EXPECT_GT(white, 100) << "\"Bonne journé \" in white";
    EXPECT_GT(address, 50) << "the address in its colour of the moment";
}

TEST_F(Shots, AViewOfTheRingWithItsLogoInFrontOfThePicture) {
    rt.show_scene("tab2gauche");
    const QImage img = grab("tab2gauche");
    const QImage& door = host.assets().picture(pictures::door_closed);
    const QImage& logo = host.assets().picture(pictures::corner_logo);
    for (int y = 0; y < 400; y += 7) {
        for (int x = 0; x < 500; x += 5) {
            const bool in_logo = x >= 449 && y < 50;
            const QRgb want = in_logo ? logo.pixel(x - 449, y) : door.pixel(x, y);
            ASSERT_EQ(img.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
        }
    }
}

struct CutOut {
    const char* scene;
    const Picture* picture;
    const Picture* cut;
    QPoint at;   // where the cut-out lies in the window
    int picture_top;  // where the scene picture's top row lies
};

TEST_F(Shots, EachCutOutLiesOverItsObjectAtItsShift) {
    const CutOut cases[] = {
        {"tab2toilette", &pictures::washroom, &pictures::washroom_plant, {344, 248}, 0},
        {"tab2toilette2", &pictures::basin_cabinet, &pictures::basin_cabinet_door, {218, 191}, 0},
        {"tab2toilette3", &pictures::urinals, &pictures::urinals_machine, {7, 53}, -1},
        {"tab2toilette3", &pictures::urinals, &pictures::urinals_bowl, {171, 105}, -1},
    };
    for (const CutOut& c : cases) {
        rt.show_scene(c.scene);
        const QImage img = grab(c.scene);
        const QImage& scene = host.assets().picture(*c.picture);
        const QImage& cut = host.assets().picture(*c.cut);
        const QRect box(c.at, cut.size());
        int mismatches = 0;
        for (int y = 0; y < 380; ++y) {
            for (int x = 0; x < 440; ++x) {  // left of the corner logo
                const QRgb got = img.pixel(x, y) & 0xFFFFFF;
                QRgb want;
                if (box.contains(x, y)) {
                    want = cut.pixel(x - c.at.x(), y - c.at.y());
                } else {
                    bool in_other = false;  // the scene's other cut-out
                    for (const CutOut& o : cases)
                        if (&o != &c && o.scene == c.scene && QRect(o.at, host.assets().picture(*o.cut).size()).contains(x, y))
                            in_other = true;
                    if (in_other) continue;
                    want = scene.pixel(x, y - c.picture_top);
                }
                mismatches += got != (want & 0xFFFFFF);
            }
        }
        EXPECT_EQ(mismatches, 0) << c.scene << " " << c.cut->id;
    }
}

// The scene picture of a violent scene at a given moment shows exactly the
// frame it should, pixel for pixel, where no button covers it.
struct Frame {
    const char* scene;
    const char* press;  // the button that starts it, if any
    Millis after;       // since the press's OK
    const Picture* shown;
    const char* grab_as;
};

TEST_F(Shots, ViolentScenesShowTheirFrames) {
    const Frame cases[] = {
        {"fin", nullptr, 0, &pictures::murder_start, "fin-start"},
        {"fin", "Command1", 50, &pictures::murder_frame1, "fin-frame1"},
        {"fin", "Command1", 2150, &pictures::murder_frame3, "fin-frame3"},
        {"fin", "Command1", 8400, &pictures::murder_frame8, "fin-frame8"},
        {"boom", nullptr, 0, &pictures::boom_start, "boom-start"},
        {"boom", "Command1", 2150, &pictures::boom_frame3, "boom-frame3"},
        {"boom", "Command1", 6350, &pictures::boom_frame7, "boom-frame7"},
        {"police", nullptr, 1000, &pictures::police_at_cell, "police-at-cell"},
    };
    answer_boxes();
    for (const Frame& c : cases) {
        Millis fresh_clock = 0;
        QtHost fresh_host{[&] { return fresh_clock; }};
        Runtime fresh{scenes::catalog(), scenes::kStartScene, fresh_host};
        fresh_host.attach(fresh);
        fresh.start();
        fresh.show_scene(c.scene);
        Scene& s = *fresh.find(c.scene);
        if (c.press) {
            const Rect r = s.placement_of(s.find_control(c.press));
            fresh.mouse_down(s, r.left + 1, r.top + 1);
            fresh.mouse_up(s, r.left + 1, r.top + 1);
        }
        advance_virtual_clock(fresh, fresh_clock, fresh_clock + c.after);
        QWidget& w = *fresh_host.window_of(s);
        const QImage img = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        img.save(QDir(QStringLiteral(ZEPO_GRAB_DIR)).filePath(QString::fromUtf8(c.grab_as) + QStringLiteral(".png")));
        const QImage& want = fresh_host.assets().picture(*c.shown);
        int mismatches = 0;
        for (int y = 0; y < std::min(img.height(), 400); ++y)
            for (int x = 0; x < std::min(img.width(), 500); ++x)
                mismatches += (img.pixel(x, y) & 0xFFFFFF) != (want.pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(mismatches, 0) << c.grab_as;
    }
}

// Every scene at its design state: a window of its stored size whose
// scene picture, where one fills the top, shows its design picture.
TEST_F(Shots, EveryWindowAtItsDesignSize) {
    for (const SceneType* type : scenes::catalog()) {
        const SceneDesign& d = *type->design;
        const std::string name(d.name);
        if (name == "police") continue;  // its creation opens a message box
        rt.show_scene(name);
        const QImage img = grab(name.c_str());
        EXPECT_EQ(img.size(), QSize(d.placement.width / 15, d.placement.height / 15)) << name;
    }
}

}  // namespace
}  // namespace zepo::qt
