// The game's own scene tables and the few scene algorithms that a scenario
// cannot reach at scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/runtime.h"
#include "tests/support/fake_host.h"

namespace zepo {
namespace {

using QuietHost = test_support::FakeHost;

TEST(SceneTables, EveryTableIsWellFormed) {
    QuietHost host;
    // The run time refuses tables out of their control order.
    ASSERT_NO_THROW((Runtime{scenes::catalog(), scenes::kStartScene, host}));
    const auto catalogued = [](const Picture* p) {
        return p == &pictures::program_icon ||
               std::find(std::begin(pictures::all), std::end(pictures::all), p) != std::end(pictures::all);
    };
    for (const SceneType* type : scenes::catalog()) {
        const SceneDesign& d = *type->design;
        std::set<int> tabs;
        for (const ControlDesign& c : d.controls) {
            const std::string where = std::string(d.name) + "." + std::string(d.control_names[c.id]);
            if (c.tab >= 0) {
                EXPECT_TRUE(tabs.insert(c.tab).second) << where << ": tab position used twice";
            }
            if (c.kind != Kind::Image) continue;
            ASSERT_TRUE(c.picture && catalogued(c.picture)) << where;
            // An image that does not stretch is exactly as large as its picture.
            if (!c.stretch) {
                EXPECT_EQ(c.rect.width, c.picture->width * kTwipsPerPixel) << where;
                EXPECT_EQ(c.rect.height, c.picture->height * kTwipsPerPixel) << where;
            }
        }
        if (d.window.icon) {
            EXPECT_TRUE(catalogued(d.window.icon)) << d.name;
        }
    }
}

// UTF-8 text as code points, as the player reads it.
std::u32string code_points(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += std::size_t(n);
    }
    return out;
}

TEST(SceneTables, TheWholeSpeechKeepsItsRunsOfSpaces) {
    QuietHost host;
    Runtime rt{scenes::catalog(), scenes::kStartScene, host};
    rt.show_scene("mission2");
    const Scene& s = *rt.find("mission2");
    const auto text = code_points(s.control(s.find_control("Label10")).caption);
    EXPECT_EQ(text.size(), 326u);
    std::vector<std::size_t> runs;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t j = i;
        while (j < text.size() && text[j] == U' ') ++j;
        if (j - i >= 2) runs.push_back(j - i);
        i = j > i ? j : i + 1;
    }
    EXPECT_EQ(runs, (std::vector<std::size_t>{13, 2, 12, 2, 14, 14, 6, 13}));
}

// The address's colour over a long stretch of the fixed random sequence:
// rounding to the nearest of 0..15 makes the two ends half as frequent.
TEST(ClosingScreen, ColourIndexesOnTheFixedSequence) {
    QuietHost host;
    Runtime rt{scenes::catalog(), scenes::kStartScene, host};
    rt.show_scene("tab3");
    Scene& s = *rt.find("tab3");
    const int label = s.find_control("Label4");
    const auto* tick = s.handlers().find(s.find_control("Timer2"), Event::Timer);
    ASSERT_NE(tick, nullptr);
    std::map<Color, int> index_of;
    for (int i = 0; i < 16; ++i) index_of[Scene::PaletteColor(i)] = i;

    std::array<int, 16> counts{};
    const int ticks = 1 << 20;
    for (int n = 0; n < ticks; ++n) {
        (*tick)(s, -1);
        counts[std::size_t(index_of.at(*s.control(label).fore_color))]++;
    }
    const double middle = ticks / 15.0;  // each of 1..14
    for (int i = 1; i <= 14; ++i) EXPECT_NEAR(counts[std::size_t(i)], middle, middle * 0.03) << i;
    EXPECT_NEAR(counts[0], middle / 2, middle * 0.03);
    EXPECT_NEAR(counts[15], middle / 2, middle * 0.03);
}

}  // namespace
}  // namespace zepo
