/*
 * Judges cut pieces against the header's thresholds: checkPieces first scores each piece's
 * brightness spread with lumaDeviation, then every unordered pair's per-channel difference with
 * meanDifference, both reading RGB32 copies so each scanline can be walked as QRgb words.
 */
#include "pictures/PictureCheck.h"

#include <algorithm>
#include <cmath>

namespace pictures {
namespace {

QImage asRgb32(const QImage& image)
{
    // An image already in RGB32 is returned as it is, so only other formats pay for a conversion.
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

double meanDifference(const QImage& a, const QImage& b)
{
    // Sizes are equal past the first test, so a null a means b is null too; returning early also
    // keeps the division below from being by zero.
    if (a.size() != b.size() || a.isNull())
        return 255;
    const QImage ra = asRgb32(a);
    const QImage rb = asRgb32(b);
    double sum = 0;
    for (int y = 0; y < ra.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(ra.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(rb.constScanLine(y));
        for (int x = 0; x < ra.width(); ++x)
            sum += std::abs(qRed(pa[x]) - qRed(pb[x])) + std::abs(qGreen(pa[x]) - qGreen(pb[x]))
                   + std::abs(qBlue(pa[x]) - qBlue(pb[x]));
    }
    // Dividing by three channels per pixel keeps the result on 0 … 255: a 2×1 pair that differs by
    // 30 in red on one pixel gives 30 / 6 = 5.
    return sum / (3.0 * ra.width() * ra.height());
}

double lumaDeviation(const QImage& image)
{
    // A null piece scores 0, so checkPieces reports it as flat.
    if (image.isNull())
        return 0;
    const QImage rgb = asRgb32(image);
    double sum = 0, sum2 = 0;
    const double n = double(rgb.width()) * rgb.height();
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const double l = qGray(line[x]);
            sum += l;
            sum2 += l * l;
        }
    }
    const double mean = sum / n;
    // The variance is the mean of squares less the square of the mean; the max with zero absorbs a
    // slightly negative rounding result on a uniform picture.
    return std::sqrt(std::max(0.0, sum2 / n - mean * mean));
}

QString Finding::explanation() const
{
    if (kind == Kind::Flat)
        return QStringLiteral("На кусочке %1 почти ничего нет: ребёнку не за что зацепиться взглядом").arg(piece);
    return QStringLiteral("Кусочки %1 и %2 почти одинаковые: ребёнку будет трудно их различить").arg(piece).arg(other);
}

QList<Finding> checkPieces(const QList<QImage>& pieces)
{
    QList<Finding> findings;
    for (int i = 0; i < pieces.size(); ++i) {
        const double deviation = lumaDeviation(pieces.at(i));
        if (deviation <= kFlatDeviation)
            findings.append({Finding::Kind::Flat, i + 1, 0, deviation});
    }
    for (int i = 0; i < pieces.size(); ++i)
        for (int j = i + 1; j < pieces.size(); ++j) {
            const double difference = meanDifference(pieces.at(i), pieces.at(j));
            if (difference <= kAlikeDifference)
                findings.append({Finding::Kind::Alike, i + 1, j + 1, difference});
        }
    return findings;
}

}  // namespace pictures
