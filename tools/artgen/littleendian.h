#pragma once
// Fields of the binary files we write (the wave file, the cursor), all
// little-endian.

#include <QByteArray>
#include <QtEndian>

namespace artgen {

inline void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

inline void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

}  // namespace artgen
