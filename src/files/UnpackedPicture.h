#pragma once

// The pictures of the first window are carried unpacked: their pixels behind
// a small header, read with one copy. Decoding them as JPEGs, with the first
// use of Qt's image readers, took a tenth of the game's start-up.
//
// The format: "ZPIX", then width and height as little-endian 32-bit numbers,
// then the rows, top first, each pixel a little-endian 32-bit 0xffRRGGBB.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <cstring>

namespace files::unpacked {

inline constexpr char kMagic[] = "ZPIX";
inline constexpr int kHeaderBytes = 12;
inline constexpr int kMaxSide = 8192;

inline bool isUnpacked(const QByteArray& bytes)
{
    return bytes.startsWith(kMagic);
}

inline QByteArray encode(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes(kHeaderBytes + qsizetype(image.width()) * image.height() * 4, Qt::Uninitialized);
    char* out = bytes.data();
    std::memcpy(out, kMagic, 4);
    qToLittleEndian<quint32>(image.width(), out + 4);
    qToLittleEndian<quint32>(image.height(), out + 8);
    out += kHeaderBytes;
    for (int y = 0; y < image.height(); ++y) {
        qToLittleEndian<quint32>(image.constScanLine(y), image.width(), out);
        out += image.width() * 4;
    }
    return bytes;
}

// An empty string and the picture, or what is wrong with the bytes, in Russian.
inline QString decode(const QByteArray& bytes, QImage* image)
{
    if (bytes.size() < kHeaderBytes || !isUnpacked(bytes))
        return QStringLiteral("файл не является картинкой или испорчен");
    const quint32 width = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const quint32 height = qFromLittleEndian<quint32>(bytes.constData() + 8);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return QStringLiteral("картинка испорчена (%1 × %2 точек)").arg(width).arg(height);
    if (bytes.size() != kHeaderBytes + qsizetype(width) * height * 4)
        return QStringLiteral("файл обрезан: картинка записана не до конца");
    QImage decoded(int(width), int(height), QImage::Format_RGB32);
    const char* in = bytes.constData() + kHeaderBytes;
    for (int y = 0; y < decoded.height(); ++y) {
        qFromLittleEndian<quint32>(in, decoded.width(), decoded.scanLine(y));
        in += decoded.width() * 4;
    }
    *image = std::move(decoded);
    return {};
}

}  // namespace files::unpacked
