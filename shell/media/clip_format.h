#pragma once
// The media clips' embedded objects as stored: the numbers and names of the
// compound file's streams that the game reads (clip_object.cpp) and that the
// painter writes (tools/painter). One definition, so that the two cannot
// drift apart.
#include <QtGlobal>

namespace zepo::media::clip_format {

// {0003000E-0000-0000-C000-000000000046}, the media player's class, as
// stored: the first three fields little-endian.
inline constexpr unsigned char kPlayerClass[16] = {0x0E, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                   0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
inline constexpr const char* kUserType = "Clip multimédia";  // UTF-8 here, the code page in the object
inline constexpr const char* kProgId = "mplayer";            // also the clipboard format's name
inline constexpr const char* kPlayerName = "MPlayer";        // the native data's class string

// The streams, their names led by a character of code 1 or 2.
inline constexpr const char* kOleStream = "\001Ole";
inline constexpr const char* kCompObjStream = "\001CompObj";
inline constexpr const char* kPresentationStream = "\002OlePres000";
inline constexpr const char* kNativeStream = "\001Ole10Native";

// The embedded-object header ("\1Ole").
inline constexpr quint32 kOleVersion = 0x02000001;
inline constexpr quint32 kLinkedFlag = 1;

// The class and its names ("\1CompObj").
inline constexpr quint32 kCompObjMark = 0xFFFE0001;  // byte order 0xFFFE, format 1
inline constexpr quint32 kCompObjVersion = 0x00000A03;
inline constexpr int kCompObjClassAt = 12;

// The cached picture ("\2OlePres000").
inline constexpr quint32 kStandardFormat = 0xFFFFFFFF;  // a clipboard format number follows
inline constexpr quint32 kStandardFormatAlso = 0xFFFFFFFE;
inline constexpr quint32 kCfMetafilepict = 3;
inline constexpr quint32 kNoTargetDevice = 4;  // the size field alone
inline constexpr quint32 kDvaspectContent = 1;
inline constexpr quint32 kAnyIndex = 0xFFFFFFFF;
inline constexpr quint32 kAdvfPrimefirst = 2;

// The metafile inside it.
inline constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
inline constexpr int kPlaceableHeader = 22;
inline constexpr int kMetaHeader = 18;
inline constexpr quint16 kMetaEof = 0x0000;
inline constexpr quint16 kMetaSetWindowOrg = 0x020B;
inline constexpr quint16 kMetaSetWindowExt = 0x020C;
inline constexpr quint16 kMetaStretchDib = 0x0F43;
inline constexpr quint16 kMetaDibStretchBlt = 0x0B41;
inline constexpr quint32 kSrcCopy = 0x00CC0020;
inline constexpr quint16 kDibRgbColors = 0;

// The media player's data ("\1Ole10Native"): after its three texts.
inline constexpr int kNativeTrailer = 28;

}  // namespace zepo::media::clip_format
