/*
 * Decodes a Windows .cur file into an image and a hot spot. parseCursor checks the file header,
 * then takes the hot spot, size and offset from the first directory entry. It hands the image
 * either to decodePng, which checks the size in the PNG header before decoding, or to
 * decodeBitmap, which reads bottom-up BMP rows and applies the AND mask. Byte reads go through
 * ByteReader, and every problem comes back as a Russian message. loadCursorImage and loadCursor
 * resolve an asset path, and any problem is passed to fail().
 */
#include "files/CursorFile.h"

#include "assets/AssetPaths.h"
#include "files/Failure.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <optional>

namespace files {
namespace {

// Reads little-endian numbers and remembers whether it ever ran past the end.
class ByteReader {
public:
    // Holds a reference, so the byte array must outlive the reader.
    explicit ByteReader(const QByteArray& bytes) : bytes_(bytes) {}

    bool has(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset + length <= bytes_.size();
    }
    // A read past the end yields 0 rather than touching memory outside the array.
    quint8 u8(qint64 at) const { return has(at, 1) ? quint8(bytes_[at]) : 0; }
    quint16 u16(qint64 at) const { return has(at, 2) ? qFromLittleEndian<quint16>(bytes_.constData() + at) : 0; }
    quint32 u32(qint64 at) const { return has(at, 4) ? qFromLittleEndian<quint32>(bytes_.constData() + at) : 0; }
    const QByteArray& bytes() const { return bytes_; }

private:
    const QByteArray& bytes_;
};

const QString kTruncated = QStringLiteral("файл курсора обрезан");

// Larger than any cursor X servers and desktops use; a larger one sent to the
// X server breaks the connection at the first hover.
constexpr qint64 kMaxCursorSide = 256;

QString sizeProblem(qint64 width, qint64 height)
{
    // A BMP width is read as signed, so a negative value lands here too.
    if (width <= 0 || height <= 0)
        return QStringLiteral("файл курсора испорчен: неверный размер картинки");
    if (width > kMaxCursorSide || height > kMaxCursorSide)
        return QStringLiteral("курсор слишком велик (%1 × %2 точек, больше %3 × %3)")
            .arg(width)
            .arg(height)
            .arg(kMaxCursorSide);
    return {};
}

// The size stands in the PNG header, so a hostile picture is refused before
// it is decoded.
QString decodePng(const ByteReader& in, qint64 offset, qint64 size, QImage* out)
{
    // 24 bytes cover the 8-byte signature, the chunk length, "IHDR" and the 32-bit width and
    // height.
    if (size < 24)
        return kTruncated;
    if (in.bytes().mid(offset + 12, 4) != "IHDR")
        return QStringLiteral("файл курсора испорчен: картинка PNG не читается");
    // PNG stores its numbers big-endian, unlike the .cur structures. The caller has already
    // checked that offset + size lies inside the bytes.
    const qint64 width = qFromBigEndian<quint32>(in.bytes().constData() + offset + 16);
    const qint64 height = qFromBigEndian<quint32>(in.bytes().constData() + offset + 20);
    if (QString problem = sizeProblem(width, height); !problem.isEmpty())
        return problem;
    if (!out->loadFromData(in.bytes().mid(offset, size), "PNG"))
        return QStringLiteral("файл курсора испорчен: картинка PNG не читается");
    return {};
}

// offset points at the BITMAPINFOHEADER, height is already halved, and paletteOffset is where the
// colour table starts, right after that header.
struct Bitmap {
    qint64 offset;
    int width;
    int height;
    int bitCount;
    qint64 paletteOffset;
    int paletteSize;
};

QString decodeBitmap(const ByteReader& in, const Bitmap& bmp, QImage* out)
{
    // Rows are padded to 32 bits: a 32-pixel row at 4 bits takes 16 bytes, and its mask row takes
    // 4.
    const qint64 xorStride = ((qint64(bmp.width) * bmp.bitCount + 31) / 32) * 4;
    const qint64 andStride = ((qint64(bmp.width) + 31) / 32) * 4;
    // Each palette entry takes 4 bytes, blue, green, red and one unused byte, so the XOR pixels
    // start after the palette.
    const qint64 xorOffset = bmp.paletteOffset + qint64(bmp.paletteSize) * 4;
    const qint64 andOffset = xorOffset + xorStride * bmp.height;
    // The pixel and mask areas are checked once here, before any row is decoded.
    if (!in.has(xorOffset, xorStride * bmp.height + andStride * bmp.height))
        return kTruncated;

    QImage image(bmp.width, bmp.height, QImage::Format_ARGB32);
    bool anyAlpha = false;
    for (int y = 0; y < bmp.height; ++y) {
        // BMP rows are stored bottom-up, so y = 0 reads the last row.
        const qint64 row = xorOffset + xorStride * (bmp.height - 1 - y);
        const qint64 maskRow = andOffset + andStride * (bmp.height - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bmp.width; ++x) {
            // The mask is packed with the most significant bit first, and a set bit marks the
            // pixel as masked.
            const bool masked = (in.u8(maskRow + x / 8) >> (7 - x % 8)) & 1;
            QRgb colour = 0;
            if (bmp.bitCount == 32) {
                const qint64 p = row + qint64(x) * 4;
                // The bytes lie in blue, green, red, alpha order.
                colour = qRgba(in.u8(p + 2), in.u8(p + 1), in.u8(p), in.u8(p + 3));
                anyAlpha = anyAlpha || qAlpha(colour) != 0;
            } else if (bmp.bitCount == 24) {
                const qint64 p = row + qint64(x) * 3;
                colour = qRgb(in.u8(p + 2), in.u8(p + 1), in.u8(p));
            } else {
                // Small pixels are packed with the high bits first. At 4 bits, x = 3 gives bitPos
                // 12, byte 1 and shift 0, which is the low nibble.
                const int bitPos = x * bmp.bitCount;
                const int shift = 8 - bmp.bitCount - bitPos % 8;
                const int index = (in.u8(row + bitPos / 8) >> shift) & ((1 << bmp.bitCount) - 1);
                // A file that declares fewer colours than its bits allow can still hold an index
                // past the end of its palette.
                if (index >= bmp.paletteSize)
                    return QStringLiteral("файл курсора испорчен: цвет вне палитры");
                const qint64 p = bmp.paletteOffset + qint64(index) * 4;
                colour = qRgb(in.u8(p + 2), in.u8(p + 1), in.u8(p));
            }
            if (bmp.bitCount != 32) {
                // A masked pixel with a non-black colour inverts the screen on
                // Windows; a plain cursor has no such thing, so show it black.
                colour = masked ? (qRed(colour) | qGreen(colour) | qBlue(colour) ? qRgba(0, 0, 0, 255) : 0)
                                : (colour | 0xFF000000u);
            } else if (masked && qAlpha(colour) == 0) {
                // A 32-bit pixel that is masked and already transparent is cleared completely.
                colour = 0;
            }
            line[x] = colour;
        }
    }
    // anyAlpha covers the whole image, so a single pixel with non-zero alpha keeps the alpha
    // channel for every pixel.
    if (bmp.bitCount == 32 && !anyAlpha) {
        // Old 32-bit cursors leave alpha at zero and rely on the mask alone.
        for (int y = 0; y < bmp.height; ++y) {
            const qint64 maskRow = andOffset + andStride * (bmp.height - 1 - y);
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < bmp.width; ++x) {
                const bool masked = (in.u8(maskRow + x / 8) >> (7 - x % 8)) & 1;
                line[x] = masked ? 0 : (line[x] | 0xFF000000u);
            }
        }
    }
    *out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return {};
}

}  // namespace

QString parseCursor(const QByteArray& bytes, CursorImage* cursor)
{
    const ByteReader in(bytes);
    // This covers the 6-byte file header plus the first 16-byte directory entry.
    if (!in.has(0, 6 + 16))
        return bytes.isEmpty() ? QStringLiteral("файл курсора пуст") : kTruncated;
    // The reserved word must be 0, the type must be 2, which marks a cursor rather than an icon,
    // and there must be at least one image.
    if (in.u16(0) != 0 || in.u16(2) != 2 || in.u16(4) == 0)
        return QStringLiteral("файл не является курсором Windows (.cur)");

    const qint64 entry = 6;
    // In a .cur directory entry, the fields an icon uses for planes and bit count hold the hot
    // spot's x and y.
    const QPoint hotSpot(in.u16(entry + 4), in.u16(entry + 6));
    const qint64 size = in.u32(entry + 8);
    const qint64 offset = in.u32(entry + 12);
    // The size must be at least 8 so that the signature comparison below has 8 bytes to read.
    if (!in.has(offset, size) || size < 8)
        return kTruncated;

    QImage image;
    if (bytes.mid(offset, 8) == QByteArray("\x89PNG\r\n\x1a\n", 8)) {
        if (QString problem = decodePng(in, offset, size, &image); !problem.isEmpty())
            return problem;
    } else {
        if (!in.has(offset, 40))
            return kTruncated;
        const quint32 headerSize = in.u32(offset);
        const qint32 width = qint32(in.u32(offset + 4));
        // The header's height counts the XOR image and the AND mask together, so it is twice the
        // picture's height.
        const qint32 doubledHeight = qint32(in.u32(offset + 8));
        const int bitCount = in.u16(offset + 14);
        const quint32 compression = in.u32(offset + 16);
        const quint32 coloursUsed = in.u32(offset + 32);
        if (headerSize < 40 || doubledHeight % 2 != 0)
            return QStringLiteral("файл курсора испорчен: неверный размер картинки");
        if (QString problem = sizeProblem(width, doubledHeight / 2); !problem.isEmpty())
            return problem;
        if (compression != 0)
            return QStringLiteral("файл курсора сжат, такой формат не поддерживается");
        if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
            return QStringLiteral("файл курсора испорчен: %1 бит на точку").arg(bitCount);
        const int paletteSize
            = bitCount <= 8 ? int(coloursUsed ? qMin<quint32>(coloursUsed, 1u << bitCount) : 1u << bitCount) : 0;
        const Bitmap bmp{offset, width, doubledHeight / 2, bitCount, offset + headerSize, paletteSize};
        if (QString problem = decodeBitmap(in, bmp, &image); !problem.isEmpty())
            return problem;
    }
    // For a 32 × 32 image, (31, 31) is accepted and (32, 0) is refused.
    if (!QRect(QPoint(0, 0), image.size()).contains(hotSpot))
        return QStringLiteral("файл курсора испорчен: точка касания (%1, %2) вне картинки")
            .arg(hotSpot.x())
            .arg(hotSpot.y());
    // The output is written only after every check has passed.
    cursor->image = std::move(image);
    cursor->hotSpot = hotSpot;
    return {};
}

QString readCursorFile(const QString& file, CursorImage* cursor)
{
    QFile in(file);
    // Existence is checked first so that a missing file gets its own message.
    if (!QFileInfo::exists(file))
        return QStringLiteral("файл не найден");
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("файл не удаётся прочитать");
    // Only the first 1 MiB of the file is read and parsed.
    return parseCursor(in.read(1 << 20), cursor);
}

CursorImage loadCursorImage(const QString& path)
{
    // The located path is the one that gets read and the one named in the message.
    const QString located = assets::locate(path);
    CursorImage cursor;
    if (QString problem = readCursorFile(located, &cursor); !problem.isEmpty())
        fail(QStringLiteral("Не удалось загрузить курсор «%1»: %2.").arg(located, problem));
    return cursor;
}

QCursor loadCursor(const QString& path)
{
    const CursorImage cursor = loadCursorImage(path);
    // The hot spot has to be passed explicitly, since it is not part of the image.
    return QCursor(QPixmap::fromImage(cursor.image), cursor.hotSpot.x(), cursor.hotSpot.y());
}

}  // namespace files
