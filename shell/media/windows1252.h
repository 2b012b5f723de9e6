#pragma once
// Windows-1252, the code page of the texts inside the media clips' objects:
// Latin-1 but for the printable characters at 0x80 to 0x9F. Qt decodes it
// only through ICU (QStringDecoder("windows-1252") is valid where Qt was
// built with ICU, as Debian's is, and not otherwise), and which converter
// ICU picks, with its own unassigned bytes, is the system's: the reader
// and the painter, which must write the same bytes on every machine, use
// this table of 32 characters instead.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace zepo::media {

namespace windows1252_detail {
// The characters at 0x80 to 0x9F; the five unassigned bytes keep their C1 code points.
inline constexpr char16_t high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}  // namespace windows1252_detail

inline QString from_windows1252(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(QChar(b >= 0x80 && b < 0xA0 ? windows1252_detail::high[b - 0x80] : char16_t(b)));
    }
    return text;
}

// Characters the code page lacks become '?'.
inline QByteArray to_windows1252(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        char out = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out = char(u);
        } else {
            for (int i = 0; i < 32; ++i)
                if (windows1252_detail::high[i] == u) out = char(0x80 + i);
        }
        bytes.append(out);
    }
    return bytes;
}

}  // namespace zepo::media
