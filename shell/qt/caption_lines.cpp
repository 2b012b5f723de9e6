#include "shell/qt/caption_lines.h"

#include <array>

namespace zepo::qt {

namespace {

// From the space to the tilde. The space is wide in this face (4 pixels
// against 5 for most small letters): the long runs of spaces in the
// briefing's whole speech were typed to fill a line in it.
constexpr std::array<unsigned char, 95> kAscii = {
    4, 2, 4, 6, 6, 8, 7, 2, 3, 3, 4, 6, 2, 3, 2, 4,               //   ! " # $ % & ' ( ) * + , - . /
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6,                                 // 0 to 9
    2, 2, 6, 6, 6, 5, 11,                                         // : ; < = > ? @
    7, 7, 7, 7, 6, 6, 8, 7, 2, 5, 7, 6, 9,                        // A to M
    7, 8, 7, 8, 7, 7, 6, 7, 7, 11, 7, 7, 7,                       // N to Z
    3, 4, 3, 4, 6, 3,                                             // [ \ ] ^ _ `
    5, 5, 5, 5, 5, 3, 5, 5, 2, 2, 5, 2, 8,                        // a to m
    5, 5, 5, 5, 3, 5, 3, 5, 5, 7, 5, 5, 5,                        // n to z
    4, 2, 4, 7,                                                   // { | } ~
};

// The accented letters of Latin-1, from À (0xC0) to ÿ (0xFF); 0: not a letter
// that the table holds (×, ÷, ß, the Icelandic letters).
constexpr std::array<unsigned char, 64> kAccented = {
    7, 7, 7, 7, 7, 7, 0, 7, 6, 6, 6, 6, 3, 3, 3, 3,  // À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
    0, 7, 8, 8, 8, 8, 8, 0, 0, 7, 7, 7, 7, 7, 0, 0,  // Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    5, 5, 5, 5, 5, 5, 8, 5, 5, 5, 5, 5, 3, 3, 3, 3,  // à á â ã ä å æ ç è é ê ë ì í î ï
    0, 5, 5, 5, 5, 5, 5, 0, 0, 5, 5, 5, 5, 5, 0, 5,  // ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
};

bool is_space(QChar c) { return c == QLatin1Char(' '); }

}  // namespace

int original_advance(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0x20 && u < 0x7F) return kAscii[u - 0x20];
    if (u >= 0xC0 && u <= 0xFF) return kAccented[u - 0xC0];
    return 0;
}

int original_width(QStringView text, const std::function<int(QChar)>& missing) {
    int w = 0;
    for (const QChar c : text) {
        const int a = original_advance(c);
        w += a > 0 ? a : missing(c);
    }
    return w;
}

std::vector<CaptionLine> break_lines(QStringView text, const std::function<bool(QStringView)>& fits) {
    std::vector<CaptionLine> lines;
    const qsizetype n = text.size();
    auto word_end = [&](qsizetype i) {
        while (i < n && !is_space(text[i])) ++i;
        return i;
    };
    auto spaces_end = [&](qsizetype i) {
        while (i < n && is_space(text[i])) ++i;
        return i;
    };
    qsizetype start = 0;
    while (start < n) {
        // The first word goes on the line whatever its width, or as much of
        // it as the line holds (one character at least).
        qsizetype end = word_end(spaces_end(start));
        if (!fits(text.sliced(start, end - start))) {
            qsizetype cut = start + 1;
            while (cut < end && fits(text.sliced(start, cut + 1 - start))) ++cut;
            lines.push_back({start, cut - start, cut - start});
            start = cut;
            continue;
        }
        qsizetype next = spaces_end(end);
        while (next < n) {
            const qsizetype after = word_end(next);
            if (!fits(text.sliced(start, after - start))) break;
            end = after;
            next = spaces_end(end);
        }
        lines.push_back({start, next - start, end - start});
        start = next;
    }
    return lines;
}

}  // namespace zepo::qt
