#include "cursor.h"

#include "iconset.h"
#include "scene.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

namespace artgen {

namespace {

const char kHandIcon[] = "backhand-index-pointing-up";

void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

QImage drawHandCursor(const IconLibrary &icons, QPoint *hotSpot)
{
    const QByteArray *doc = icons.document(QString::fromLatin1(kHandIcon));
    if (!doc)
        throw ContentError(QStringLiteral("the icon set has no '%1' for the cursor").arg(QLatin1String(kHandIcon)));

    // The emoji hand gives the shape and its creases; we repaint it as a
    // white glove and ring it with black so it shows on any background.
    QImage hand(kCursorSide, kCursorSide, QImage::Format_ARGB32);
    hand.fill(Qt::transparent);
    {
        QPainter p(&hand);
        p.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer renderer(*doc);
        p.translate(kCursorSide / 2.0, kCursorSide / 2.0);
        p.rotate(-12); // a hand that leans, as pointers do
        renderer.render(&p, QRectF(-14, -14.5, 28, 28));
    }

    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kCursorSide && y < kCursorSide && qAlpha(hand.pixel(x, y)) >= 110;
    };
    int darkest = 255, lightest = 0;
    for (int y = 0; y < kCursorSide; ++y)
        for (int x = 0; x < kCursorSide; ++x)
            if (inside(x, y)) {
                const int l = qGray(hand.pixel(x, y));
                darkest = std::min(darkest, l);
                lightest = std::max(lightest, l);
            }

    QImage out(kCursorSide, kCursorSide, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    int tipY = -1, tipXSum = 0, tipCount = 0;
    for (int y = 0; y < kCursorSide; ++y) {
        for (int x = 0; x < kCursorSide; ++x) {
            if (inside(x, y)) {
                // Creases in the emoji become soft grey folds of the glove.
                const double t = lightest > darkest ? double(lightest - qGray(hand.pixel(x, y))) / (lightest - darkest) : 0;
                const int v = int(255 - 120 * t * t);
                out.setPixel(x, y, qRgba(v, v, std::min(255, v + 6), 255));
                continue;
            }
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx)
                    edge = inside(x + dx, y + dy);
            if (edge) {
                out.setPixel(x, y, qRgba(0, 0, 0, 255));
                if (tipY < 0 || y == tipY) {
                    tipY = y;
                    tipXSum += x;
                    ++tipCount;
                }
            }
        }
    }
    if (tipY < 0)
        throw ContentError(QStringLiteral("the cursor hand came out empty"));
    *hotSpot = QPoint(tipXSum / tipCount, tipY);
    return out;
}

QByteArray encodeCursor(const QImage &image, QPoint hotSpot)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32).scaled(kCursorSide, kCursorSide);
    const quint32 pixelBytes = kCursorSide * kCursorSide * 4;
    const quint32 maskBytes = kCursorSide * (kCursorSide / 8); // rows of 4 bytes need no padding
    const quint32 headerBytes = 40;
    const quint32 imageOffset = 6 + 16;

    QByteArray out;
    // ICONDIR: reserved, type 2 = cursor, one image.
    put16(out, 0);
    put16(out, 2);
    put16(out, 1);
    // ICONDIRENTRY: for cursors the planes and bit-count fields hold the hot spot.
    out.append(char(kCursorSide));
    out.append(char(kCursorSide));
    out.append(char(0));
    out.append(char(0));
    put16(out, quint16(hotSpot.x()));
    put16(out, quint16(hotSpot.y()));
    put32(out, headerBytes + pixelBytes + maskBytes);
    put32(out, imageOffset);
    // BITMAPINFOHEADER: the height counts the colour image and the mask.
    put32(out, headerBytes);
    put32(out, kCursorSide);
    put32(out, kCursorSide * 2);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, pixelBytes + maskBytes);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = kCursorSide - 1; y >= 0; --y) {
        for (int x = 0; x < kCursorSide; ++x) {
            const QRgb c = img.pixel(x, y);
            out.append(char(qBlue(c)));
            out.append(char(qGreen(c)));
            out.append(char(qRed(c)));
            out.append(char(qAlpha(c)));
        }
    }
    for (int y = kCursorSide - 1; y >= 0; --y) {
        for (int byte = 0; byte < kCursorSide / 8; ++byte) {
            unsigned char bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (qAlpha(img.pixel(byte * 8 + bit, y)) < 128)
                    bits |= 0x80 >> bit;
            out.append(char(bits));
        }
    }
    return out;
}

} // namespace artgen
