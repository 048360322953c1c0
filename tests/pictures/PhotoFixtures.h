#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTransform>

// Made-up photos for the cutting, the check and the end-to-end tests.
namespace photofixtures {

// A busy scene: every part differs from every other, and the four corners
// carry colours of their own, so a turn or a mirror shows.
inline QImage scene(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int u = x * 255 / std::max(1, size.width() - 1);
            const int v = y * 255 / std::max(1, size.height() - 1);
            const int ripple
                = ((x * 7 / std::max(1, size.width() / 40)) ^ (y * 5 / std::max(1, size.height() / 50))) & 63;
            image.setPixel(x, y, qRgb(u, v, (u + v) / 2 + ripple));
        }
    QPainter painter(&image);
    const int w = size.width() / 6, h = size.height() / 6;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(size.width() - w, size.height() - h, w, h, Qt::yellow);
    return image;
}

// What a camera stores for a picture that its orientation tag turns upright.
inline QImage storedFor(const QImage& upright, int orientation)
{
    switch (orientation) {
    case 3:
        return upright.transformed(QTransform().rotate(180));
    case 6:
        return upright.transformed(QTransform().rotate(-90));  // shown turned a quarter clockwise
    case 8:
        return upright.transformed(QTransform().rotate(90));
    default:
        return upright;
    }
}

// A JPEG with an EXIF block holding nothing but the orientation tag, right
// after the start marker, as a phone writes it.
inline QByteArray jpegWithOrientation(const QImage& stored, int orientation)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    stored.save(&buffer, "JPEG", 95);
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("MM\0\x2a\0\0\0\x08", 8);        // big-endian TIFF, first IFD at 8
    exif += QByteArray("\0\x01", 2);                    // one entry
    exif += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);  // Orientation, SHORT, one value
    exif += char(0) + QByteArray(1, char(orientation)) + QByteArray(2, '\0');
    exif += QByteArray(4, '\0');  // no next IFD
    QByteArray segment("\xff\xe1", 2);
    const int length = exif.size() + 2;
    segment += char(length >> 8);
    segment += char(length & 0xff);
    segment += exif;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace photofixtures
