#pragma once

// Damaged and hostile files of every kind the game reads, made on the spot:
// the tests, the fuzzing seeds and the damaged-file benchmark share them.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QtEndian>

namespace damaged {

inline void putLittle16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

inline void putLittle32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// quality: Qt's scale, 0 to 100; for a PNG, 0 packs tightest.
inline QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A .cur file holding a PNG: one directory entry giving 0 × 0, as for large
// cursors, the hot spot, then the PNG. A blank 2048 × 2048 one is some 16 KB.
inline QByteArray pngCursor(QSize size, QPoint hotSpot = QPoint(7, 0))
{
    QImage blank(size, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    const QByteArray png = encoded(blank, "PNG", 0);
    QByteArray file;
    putLittle16(file, 0);
    putLittle16(file, 2);
    putLittle16(file, 1);
    file.append(4, '\0');  // 0 × 0, no palette, reserved
    putLittle16(file, quint16(hotSpot.x()));
    putLittle16(file, quint16(hotSpot.y()));
    putLittle32(file, quint32(png.size()));
    putLittle32(file, 22);
    return file + png;
}

// A JPEG whose frame header claims width × height over the body it has.
inline QByteArray jpegClaiming(QByteArray jpeg, int width, int height)
{
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    if (sof < 0)
        return jpeg;
    qToBigEndian<quint16>(quint16(height), jpeg.data() + sof + 5);
    qToBigEndian<quint16>(quint16(width), jpeg.data() + sof + 7);
    return jpeg;
}

// The first half of a JPEG with the end marker put back: it passes a look at
// the file's end and only the decoder can tell it is cut.
inline QByteArray halfWithEndMarker(const QByteArray& jpeg)
{
    return jpeg.left(jpeg.size() / 2) + QByteArray("\xFF\xD9", 2);
}

struct WaveFormat {
    quint16 format = 1;  // PCM
    quint16 channels = 2;
    quint32 rate = 44100;
    quint16 bitsPerSample = 16;
};

// The 44 bytes of a plain wave header announcing dataBytes of sound.
inline QByteArray waveHeader(quint32 dataBytes, WaveFormat f = {})
{
    const quint16 blockAlign = quint16(f.channels * f.bitsPerSample / 8);
    QByteArray out("RIFF");
    putLittle32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    putLittle32(out, 16);
    putLittle16(out, f.format);
    putLittle16(out, f.channels);
    putLittle32(out, f.rate);
    putLittle32(out, f.rate * blockAlign);
    putLittle16(out, blockAlign);
    putLittle16(out, f.bitsPerSample);
    out += "data";
    putLittle32(out, dataBytes);
    return out;
}

// A whole wave file of silence.
inline QByteArray silentWave(quint32 dataBytes, WaveFormat f = {})
{
    return waveHeader(dataBytes, f) + QByteArray(qsizetype(dataBytes), '\0');
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A file of the given size that costs no disk: the start written, the rest a
// hole that reads as zeros.
inline bool writeHugeFile(const QString& path, const QByteArray& start, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(start) == start.size()
           && file.resize(size);
}

}  // namespace damaged
