/*
 * Turns a chosen photo into puzzle pictures. loadPhoto reads and checks the file; centredCrop and
 * fittedCrop pick a 5 : 7 rectangle inside the photo; wholePicture scales that rectangle onto a
 * white image of kWholeSize times the scale; cutPieces slices that image into 35 squares using
 * pieceRect. twicePicture repeats the last two steps at scale 2 when hasTwicePixels allows.
 */
#include "pictures/OwnPicture.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace pictures {

Photo loadPhoto(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    if (!QFileInfo(file).isFile())
        return {{}, QStringLiteral("Фото «%1» не найдено").arg(file)};
    QImageReader reader(file);
    // Phones store the picture sideways and say so in a tag.
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {{}, QStringLiteral("«%1» — не картинка или картинка в формате, который здесь не читается").arg(name)};
    // size comes from the file header, so the pixel limit is checked before decoding; an invalid
    // size skips the check.
    const QSize size = reader.size();
    // The product is taken in 64 bits so that large sides cannot overflow int.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPhotoPixels)
        return {{},
                QStringLiteral("Фото «%1» слишком большое (%2 × %3 точек): уменьшите его и попробуйте снова")
                    .arg(name, QString::number(size.width()), QString::number(size.height()))};
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return {{}, QStringLiteral("Фото «%1» повреждено: его не удалось прочитать").arg(name)};
    return {image, {}};
}

QStringList photoNameFilters()
{
    QStringList filters;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        // Icons and cursors are no photos.
        if (format == "ico" || format == "cur" || format == "svg" || format == "svgz")
            continue;
        filters << QStringLiteral("*.") + QString::fromLatin1(format);
    }
    return filters;
}

QRect centredCrop(QSize photo)
{
    return fittedCrop(QRect(QPoint(0, 0), photo), photo);
}

QRect fittedCrop(QRect wanted, QSize photo)
{
    const QRect bounds(QPoint(0, 0), photo);
    if (!wanted.intersects(bounds))
        return {};
    // The smallest of the asked height, the photo height, and the height the photo width allows at
    // 5 : 7. E.g. 4000 × 3000 centred: min(3000, 3000, 5600) = 3000, and the width is (15000 + 3)
    // / 7 = 2143.
    const int height = std::min({wanted.height(), photo.height(), photo.width() * kRows / kColumns});
    if (height < 1)
        return {};
    // Rounded to the nearest pixel; the max keeps a one-pixel-high crop at least one pixel wide.
    const int width = std::max(1, (height * kColumns + kRows / 2) / kRows);
    QRect crop(0, 0, width, height);
    crop.moveCenter(wanted.center());
    // Clamping pulls a crop centred near an edge back inside the photo while keeping its size.
    crop.moveLeft(std::clamp(crop.left(), 0, photo.width() - width));
    crop.moveTop(std::clamp(crop.top(), 0, photo.height() - height));
    return crop;
}

namespace {

// The crop as an image that shares the photo's pixels: a 12-megapixel photo
// need not be copied to be scaled down. Valid while the photo is.
QImage cropView(const QImage& photo, QRect crop)
{
    // Below 8 bits a pixel need not start on a byte, so no view can begin at an arbitrary column
    // and the crop is copied.
    if (photo.depth() < 8)
        return photo.copy(crop);
    const uchar* first
        = photo.constBits() + qsizetype(crop.y()) * photo.bytesPerLine() + qsizetype(crop.x()) * (photo.depth() / 8);
    // The photo's bytesPerLine is kept as the stride, so each row of the view starts on the
    // matching row of the crop.
    QImage view(first, crop.width(), crop.height(), photo.bytesPerLine(), photo.format());
    // Indexed formats need the photo's colour table to mean the same colours.
    view.setColorTable(photo.colorTable());
    return view;
}

}  // namespace

QImage wholePicture(const QImage& photo, QRect crop, int scale)
{
    QImage part = cropView(photo, crop);
    // Scaled premultiplied, or transparent edges would bleed their hidden colour.
    if (part.hasAlphaChannel())
        part.convertTo(QImage::Format_ARGB32_Premultiplied);
    // E.g. scale 2 gives 640 × 896.
    const QSize size = kWholeSize * scale;
    // Stretches to exactly size; for a 5 : 7 crop this changes the shape only by rounding.
    const QImage scaled = part.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage whole(size, QImage::Format_RGB32);
    whole.fill(Qt::white);
    QPainter painter(&whole);
    painter.drawImage(0, 0, scaled);
    return whole;
}

QRect pieceRect(int piece, int scale)
{
    const int i = piece - 1;
    const int side = kPieceSide * scale;
    // E.g. piece 7 at scale 1: i = 6, so column 1 and row 1, giving the square at 64, 64 with side
    // 64.
    return {i % kColumns * side, i / kColumns * side, side, side};
}

QList<QImage> cutPieces(const QImage& whole)
{
    // The scale is read back from the width: 320 gives 1, 640 gives 2, and anything narrower than
    // 320 still gives 1.
    const int scale = std::max(1, whole.width() / kWholeSize.width());
    QList<QImage> pieces;
    pieces.reserve(kPieces);
    for (int n = 1; n <= kPieces; ++n)
        pieces.append(whole.copy(pieceRect(n, scale)));
    return pieces;
}

bool hasTwicePixels(QRect crop)
{
    // I.e. a crop of at least 640 × 896 photo pixels.
    return crop.width() >= 2 * kWholeSize.width() && crop.height() >= 2 * kWholeSize.height();
}

TwicePicture twicePicture(const QImage& photo, QRect crop)
{
    if (!hasTwicePixels(crop))
        return {};
    TwicePicture twice;
    twice.whole = wholePicture(photo, crop, 2);
    twice.pieces = cutPieces(twice.whole);
    return twice;
}

}  // namespace pictures
