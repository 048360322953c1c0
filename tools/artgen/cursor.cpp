#include "cursor.h"

#include "littleendian.h"

namespace artgen {

QImage drawHandCursor(QPoint* hotSpot)
{
    // Drawn pixel by pixel: at 32 px a cursor is pixel art, and a scaled
    // drawing would blur the outline that makes it readable on any picture.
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
    QImage out(kCursorSide, kCursorSide, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const int rows = int(sizeof(kHand) / sizeof(kHand[0]));
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; kHand[y][x]; ++x) {
            switch (kHand[y][x]) {
            case '#':
                out.setPixel(x, y, qRgba(0, 0, 0, 255));
                break;
            case 'W':
                out.setPixel(x, y, qRgba(255, 255, 255, 255));
                break;
            case 'G':
                out.setPixel(x, y, qRgba(160, 160, 170, 255));
                break;
            case 'C':
                out.setPixel(x, y, qRgba(196, 214, 236, 255));
                break;
            default:
                break;
            }
        }
    }
    // The top of the index finger.
    *hotSpot = QPoint(7, 0);
    return out;
}

QByteArray encodeCursor(const QImage& image, QPoint hotSpot)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32).scaled(kCursorSide, kCursorSide);
    const quint32 pixelBytes = kCursorSide * kCursorSide * 4;
    const quint32 maskBytes = kCursorSide * (kCursorSide / 8);  // rows of 4 bytes need no padding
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

}  // namespace artgen
