#pragma once
#include <cstdint>
#include <string_view>

namespace zepo {

// Positions and sizes are in twips; the scenes assume 15 twips to the pixel.
using Twips = int;
inline constexpr int kTwipsPerPixel = 15;

// 0x00BBGGRR: red in the low byte.
using Color = std::uint32_t;
inline constexpr int red_of(Color c) { return int(c & 0xFF); }
inline constexpr int green_of(Color c) { return int((c >> 8) & 0xFF); }
inline constexpr int blue_of(Color c) { return int((c >> 16) & 0xFF); }
inline constexpr Color rgb(int r, int g, int b) { return Color(r) | (Color(g) << 8) | (Color(b) << 16); }

// What the host's defaults stand for, fixed so that every host paints alike.
inline constexpr Color kDefaultBackColor = 0x00C0C0C0;  // a scene's and a label's default back
inline constexpr Color kDefaultTextColor = 0x00000000;  // labels, lines, shape outlines

using Millis = std::int64_t;

struct Rect {
    Twips left = 0, top = 0, width = 0, height = 0;
    constexpr bool contains(Twips x, Twips y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
};

// A rectangle in whole pixels, for the hosts.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Empty name and zero size: the host's default font.
struct Font {
    std::string_view name{};
    double points = 0;
    bool bold = false;
};

enum class Kind : std::uint8_t { Button, Image, Label, Timer, Line, Shape, Frame, Clip };

enum class Key : std::uint8_t { Tab, ShiftTab, Enter, Space };

// Mouse-pointer shapes that SetPointer takes.
enum Pointer : int { kPointerDefault = 0, kPointerArrow = 1, kPointerNoDrop = 12, kPointerArrowQuestion = 14 };

}  // namespace zepo
