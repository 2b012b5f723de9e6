// The opening as the Qt host paints it, grabbed at given moments of a
// virtual clock and checked pixel by pixel against the scene's layout.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "scenes/catalog.h"
#include "shell/qt/host.h"
#include "shell/runtime/virtual_clock.h"

namespace zepo::qt {
namespace {

// --- what a region of a picture must show ---------------------------------

enum class Expect {
    Black,     // every pixel black
    NotBlack,  // every pixel lit
    White,     // some pixel near white (white text, the logo's inside)
    Green,     // some pixel of the words' green lettering
    Caption,   // a button's caption in full black: enabled
    Greyed,    // a button's caption, darkest pixel grey: disabled
};

const char* name_of(Expect e) {
    switch (e) {
        case Expect::Black: return "all black";
        case Expect::NotBlack: return "nothing black";
        case Expect::White: return "some white";
        case Expect::Green: return "some green";
        case Expect::Caption: return "a black caption";
        case Expect::Greyed: return "a greyed caption";
    }
    return "?";
}

int brightness(QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}); }
bool black(QRgb p) { return brightness(p) == 0; }
bool white(QRgb p) { return std::min({qRed(p), qGreen(p), qBlue(p)}) >= 0xC0; }
bool green(QRgb p) { return qGreen(p) >= 0x60 && qRed(p) <= 0x30 && qBlue(p) <= 0x30; }

// Empty when the region shows what is expected; otherwise what it shows.
std::string check(const QImage& img, const QRect& r, Expect e) {
    int blacks = 0, whites = 0, greens = 0, darkest = 255;
    QPoint first_black(-1, -1), first_lit(-1, -1);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (black(p)) {
                if (!blacks++) first_black = {x, y};
            } else if (first_lit.x() < 0) {
                first_lit = {x, y};
            }
            whites += white(p);
            greens += green(p);
            darkest = std::min(darkest, brightness(p));
        }
    }
    const auto at = [](QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); };
    switch (e) {
        case Expect::Black:
            return first_lit.x() < 0 ? "" : "a lit pixel at " + at(first_lit);
        case Expect::NotBlack:
            return blacks == 0 ? "" : "a black pixel at " + at(first_black);
        case Expect::White:
            return whites > 0 ? "" : "no white pixel";
        case Expect::Green:
            return greens > 0 ? "" : "no green pixel";
        case Expect::Caption:
            return darkest <= 0x30 ? "" : "darkest pixel " + std::to_string(darkest);
        case Expect::Greyed:
            return darkest >= 0x60 && darkest <= 0xD0 ? "" : "darkest pixel " + std::to_string(darkest);
    }
    return "?";
}

// The white runs down one column of pixels, as (first row, length).
std::vector<std::pair<int, int>> white_runs(const QImage& img, int x, int from, int to) {
    std::vector<std::pair<int, int>> runs;
    for (int y = from; y <= to; ++y) {
        if (!white(img.pixel(x, y))) continue;
        if (!runs.empty() && runs.back().first + runs.back().second == y)
            ++runs.back().second;
        else
            runs.push_back({y, 1});
    }
    return runs;
}

// --- the cases --------------------------------------------------------------
// Pixels are twips / 15. The window's inside is 456 x 385; "Continuer..."
// lies at 320,328 (113 x 33).

struct Case {
    Millis at;
    const char* what;
    QRect area;
    Expect expect;
};

const QRect kButton(320, 328, 113, 33);
const QRect kCaption = kButton.adjusted(6, 6, -6, -6);

const Case kCases[] = {
    // The logo (Left 6915: pixel 461) lies beyond the right edge; the label
    // (1800,4680: pixel 120,312, 217 x 41) is the only thing lit above the button.
    {0, "everything above the label: the logo is beyond the edge", {0, 0, 456, 312}, Expect::Black},
    {0, "the label's white caption inside its rectangle", {120, 312, 217, 41}, Expect::White},
    {0, "left of the label", {0, 312, 120, 73}, Expect::Black},
    {0, "Continuer... disabled", kCaption, Expect::Greyed},

    // The logo stopped at Left 2165 (pixel 144), stretched to 154 x 144
    // from y 16; on the black window its black frame and what lies round
    // it are one, two picture pixels (8 screen pixels) deep all along each
    // side, the middle too: its white inside starts 8 pixels in.
    {2100, "the logo's inside, at its left edge", {152, 88, 1, 1}, Expect::NotBlack},
    {2100, "the logo's inside, at its right edge", {289, 88, 1, 1}, Expect::NotBlack},
    {2100, "the logo's inside, at its top edge", {220, 24, 1, 1}, Expect::NotBlack},
    {2100, "the logo's inside, at its bottom edge", {220, 151, 1, 1}, Expect::NotBlack},
    {2100, "the logo's frame, left", {144, 88, 7, 1}, Expect::Black},
    {2100, "the logo's frame, right", {291, 88, 7, 1}, Expect::Black},
    {2100, "the logo's frame, top", {220, 16, 1, 7}, Expect::Black},
    {2100, "the logo's frame, bottom", {220, 153, 1, 7}, Expect::Black},
    {2100, "above the logo", {0, 0, 456, 16}, Expect::Black},
    {2100, "left of the logo and above the label", {0, 16, 144, 156}, Expect::Black},
    {2100, "right of the logo and above the label", {298, 16, 158, 156}, Expect::Black},
    // The label rose to Top 2580 (pixel 172); where it was is black again.
    {2100, "the label's caption at its new place", {120, 172, 217, 41}, Expect::White},
    {2100, "where the label started", {120, 312, 200, 41}, Expect::Black},

    // Logo, label and lines gone: black but for the disabled button.
    {12700, "above the button", {0, 0, 456, 328}, Expect::Black},
    {12700, "left of the button", {0, 328, 320, 57}, Expect::Black},
    {12700, "right of the button", {433, 328, 23, 57}, Expect::Black},
    {12700, "below the button", {320, 361, 113, 24}, Expect::Black},
    {12700, "Continuer... still disabled", kCaption, Expect::Greyed},

    // The title words at the top, the tagline words shown.
    {19700, "title word 1", {48, 56, 86, 52}, Expect::Green},
    {19700, "title word 2", {136, 56, 90, 55}, Expect::Green},
    {19700, "title word 3", {232, 56, 103, 61}, Expect::Green},
    {19700, "title word 4", {344, 32, 80, 76}, Expect::Green},
    {19700, "tagline word 1", {104, 144, 140, 73}, Expect::Green},
    {19700, "tagline word 2", {272, 144, 78, 57}, Expect::Green},
    {19700, "tagline word 3 stretched: its left end", {8, 208, 40, 120}, Expect::Green},
    {19700, "tagline word 3 stretched: its right end", {409, 208, 40, 120}, Expect::Green},

    // The tagline words hidden; the title words stay; "Continuer..." enabled.
    {22700, "title word 1", {48, 56, 86, 52}, Expect::Green},
    {22700, "title word 4", {344, 32, 80, 76}, Expect::Green},
    {22700, "above the title words", {0, 0, 456, 32}, Expect::Black},
    {22700, "the tagline words' place, and the lines parked beside it", {0, 120, 456, 208}, Expect::Black},
    {22700, "Continuer... enabled", kCaption, Expect::Caption},
};

// At 2100 ms all six lines stand under the logo at their design places;
// lines 1 to 4 run over pixels 136 to 303, lines 5 and 6 over 128 to 311,
// each BorderWidth pixels thick. Line1 crosses the label: lines lie in front.
struct Band {
    int y, width;
};
struct ColumnCase {
    Millis at;
    int x;
    std::vector<Band> bands;  // every white run between rows 204 and 300, below the caption
};
const ColumnCase kColumns[] = {
    {2100, 300, {{208, 1}, {224, 2}, {240, 3}, {256, 4}, {272, 5}, {288, 5}}},
    {2100, 136, {{208, 1}, {224, 2}, {240, 3}, {256, 4}, {272, 5}, {288, 5}}},
    {2100, 130, {{272, 5}, {288, 5}}},
    {2100, 306, {{272, 5}, {288, 5}}},
    {2100, 314, {}},
};

class OpeningPictures : public ::testing::Test {
protected:
    void SetUp() override {
        host.attach(rt);
        rt.start();
        QCoreApplication::processEvents();
    }

    QWidget& window() { return *host.window_of(*rt.find("feudebut")); }

    // A fresh paint of the whole window.
    QImage painted() { return window().grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // What the window holds after the host's own partial repaints.
    QImage on_screen() {
        QWidget& w = window();
        return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The picture on screen at each moment the cases name, played once.
    std::map<Millis, QImage> play(const std::vector<Millis>& moments) {
        std::map<Millis, QImage> shots;
        for (Millis at : moments) {
            advance_virtual_clock(rt, clock, at);
            QImage screen = on_screen();
            screen.save(QStringLiteral(ZEPO_GRAB_DIR "/feudebut-%1ms.png").arg(at));
            EXPECT_EQ(screen.size(), QSize(456, 385)) << "at " << at << " ms";
            // Only what changed was repainted: the result must not differ
            // from a paint of the whole window.
            EXPECT_TRUE(screen == painted()) << "at " << at << " ms, the partial repaints left traces";
            shots.emplace(at, std::move(screen));
        }
        return shots;
    }

    Millis clock = 0;
    QtHost host{[this] { return clock; }};
    Runtime rt{scenes::catalog(), scenes::kStartScene, host};
};

TEST_F(OpeningPictures, ControlsAtTheirPlacesThroughTheSequence) {
    std::vector<Millis> moments;
    for (const Case& c : kCases) moments.push_back(c.at);
    for (const ColumnCase& c : kColumns) moments.push_back(c.at);
    std::sort(moments.begin(), moments.end());
    moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
    const auto shots = play(moments);

    for (const Case& c : kCases) {
        const std::string got = check(shots.at(c.at), c.area, c.expect);
        EXPECT_EQ(got, "") << "at " << c.at << " ms, " << c.what << ": expected " << name_of(c.expect);
    }
    for (const ColumnCase& c : kColumns) {
        const auto runs = white_runs(shots.at(c.at), c.x, 204, 300);
        std::vector<std::pair<bool, int>> got, want;
        for (std::size_t i = 0; i < std::max(runs.size(), c.bands.size()); ++i) {
            if (i < c.bands.size()) want.push_back({true, c.bands[i].width});
            if (i < runs.size()) {
                const bool on_row = i < c.bands.size() && runs[i].first <= c.bands[i].y &&
                                    c.bands[i].y < runs[i].first + runs[i].second;
                got.push_back({on_row, runs[i].second});
            }
        }
        EXPECT_EQ(got, want) << "at " << c.at << " ms, the lines crossing column " << c.x
                             << " (pairs: on its row, width)";
    }
}

// A window enlarged beyond its design size shows what lies beyond it: the
// logo, waiting right of the design width at the start.
TEST_F(OpeningPictures, EnlargedWindowShowsTheLogoBeyondTheEdge) {
    window().resize(640, 385);
    QCoreApplication::processEvents();
    const QImage img = painted();
    EXPECT_EQ(check(img, {461 + 8, 88, 1, 1}, Expect::NotBlack), "") << "the logo's inside";
    EXPECT_EQ(check(img, {0, 0, 461, 312}, Expect::Black), "");
}

}  // namespace
}  // namespace zepo::qt
