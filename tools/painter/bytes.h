#pragma once
// Little-endian fields appended to a byte string, the order in which the
// Windows file formats (icons, compound objects, metafiles) store them.
#include <QByteArray>
#include <QtGlobal>

namespace zepo::painter {

inline void append_u16(QByteArray& out, quint16 value) {
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}

inline void append_u32(QByteArray& out, quint32 value) {
    append_u16(out, quint16(value & 0xffff));
    append_u16(out, quint16(value >> 16));
}

}  // namespace zepo::painter
