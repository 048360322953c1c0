#include "cursor.h"

#include "contenterror.h"
#include "littleendian.h"

namespace artgen {

namespace {

// The colour of one character of the drawing below; clear where it is none.
QRgb colourOf(char c)
{
    switch (c) {
    case '#':
        return qRgba(0, 0, 0, 255);
    case 'W':
        return qRgba(255, 255, 255, 255);
    case 'G':
        return qRgba(160, 160, 170, 255);
    case 'C':
        return qRgba(196, 214, 236, 255);
    default:
        return qRgba(0, 0, 0, 0);
    }
}

void fillBlock(QImage& image, QPoint corner, int side, QRgb colour)
{
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(corner + QPoint(x, y), colour);
}

// The colour rows, bottom-up, as BGRA.
void appendPixels(QByteArray& out, const QImage& img)
{
    for (int y = img.height() - 1; y >= 0; --y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            out.append(char(qBlue(c)));
            out.append(char(qGreen(c)));
            out.append(char(qRed(c)));
            out.append(char(qAlpha(c)));
        }
    }
}

// The AND mask rows, bottom-up: a set bit where the cursor is clear.
void appendMask(QByteArray& out, const QImage& img, int rowBytes)
{
    for (int y = img.height() - 1; y >= 0; --y) {
        for (int byte = 0; byte < rowBytes; ++byte) {
            unsigned char bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = byte * 8 + bit;
                if (x < img.width() && qAlpha(img.pixel(x, y)) < 128)
                    bits |= 0x80 >> bit;
            }
            out.append(char(bits));
        }
    }
}

}  // namespace

QImage drawHandCursor(QPoint* hotSpot, int scale)
{
    // Drawn pixel by pixel: at 32 px a cursor is pixel art, and a scaled
    // drawing would blur the outline that makes it readable on any picture.
    // At a larger scale each pixel of the drawing is a square block of
    // pixels, so the outline stays as crisp on a screen that doubles it.
    //   # outline   W glove   G fold between fingers   C cuff   . clear
    static const char* const kHand[] = {
        "......####",
        ".....#WWWW#",
        ".....#WWWW#",
        ".....#WWWW#",
        ".....#WWWW#",
        ".....#WWWW#",
        ".....#WWWW#",
        ".....#WWWW#",
        ".....#WWWW####",
        ".....#WWWW#WWW####",
        ".....#WWWW#WWW#WWW###",
        ".....#WWWW#WWW#WWW#WW#",
        ".###.#WWWW#WWW#WWW#WWW#",
        "#WWW##WWWWGWWWGWWWGWWW#",
        "#WWWW#WWWWWWWWWWWWWWWW#",
        ".#WWW#WWWWWWWWWWWWWWWW#",
        ".#WWWWWWWWWWWWWWWWWWWW#",
        "..#WWWWWWWWWWWWWWWWWWW#",
        "..#WWWWWWWWWWWWWWWWWWW#",
        "...#WWWWWWWWWWWWWWWWWW#",
        "...#WWWWWWWWWWWWWWWWW#",
        "....#WWWWWWWWWWWWWWWW#",
        "....#WWWWWWWWWWWWWWW#",
        ".....#WWWWWWWWWWWWWW#",
        ".....################",
        ".....#CCCCCCCCCCCCCC#",
        ".....#CCCCCCCCCCCCCC#",
        ".....################",
    };
    QImage out(kCursorSide * scale, kCursorSide * scale, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const int rows = int(sizeof(kHand) / sizeof(kHand[0]));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; kHand[y][x]; ++x)
            if (const QRgb colour = colourOf(kHand[y][x]); qAlpha(colour))
                fillBlock(out, QPoint(x, y) * scale, scale, colour);
    // The top of the index finger.
    *hotSpot = QPoint(7, 0) * scale;
    return out;
}

QByteArray encodeCursor(const QImage& image, QPoint hotSpot)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    const int side = img.width();
    if (img.height() != side || side < 1 || side > 256)
        throw ContentError(QStringLiteral("a cursor must be square and at most 256 pixels, not %1 × %2")
                               .arg(img.width())
                               .arg(img.height()));
    // Mask rows are padded to whole 32-bit words.
    const int maskRowBytes = (side + 31) / 32 * 4;
    const quint32 pixelBytes = side * side * 4;
    const quint32 maskBytes = side * maskRowBytes;
    const quint32 headerBytes = 40;
    const quint32 imageOffset = 6 + 16;

    QByteArray out;
    // ICONDIR: reserved, type 2 = cursor, one image.
    put16(out, 0);
    put16(out, 2);
    put16(out, 1);
    // ICONDIRENTRY: a side of 256 is written as 0; for cursors the planes and
    // bit-count fields hold the hot spot.
    out.append(char(side % 256));
    out.append(char(side % 256));
    out.append(char(0));
    out.append(char(0));
    put16(out, quint16(hotSpot.x()));
    put16(out, quint16(hotSpot.y()));
    put32(out, headerBytes + pixelBytes + maskBytes);
    put32(out, imageOffset);
    // BITMAPINFOHEADER: the height counts the colour image and the mask.
    put32(out, headerBytes);
    put32(out, side);
    put32(out, side * 2);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, pixelBytes + maskBytes);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    appendPixels(out, img);
    appendMask(out, img, maskRowBytes);
    return out;
}

}  // namespace artgen
