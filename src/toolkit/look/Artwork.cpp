/*
 * Loads a picture at the design's size and finds its double-size sibling file, which every copy of
 * the Artwork shares through one Twice. forArea and render both compare the enlargement with
 * kTwiceFromEnlargement. forArea reads the sibling once and keeps it. render uses that kept form
 * once forArea has tried; otherwise it reads the file anew and keeps nothing. CursorArt reads its
 * double cursor at load and always sizes and places the hot spot from the small cursor.
 */
#include "toolkit/look/Artwork.h"

#include "assets/AssetPaths.h"
#include "files/Picture.h"
#include "toolkit/look/Scale.h"

#include <QWidget>

#include <cmath>
#include <cstdio>

namespace toolkit {
namespace {

// A damaged double-size form costs sharpness, not the game: the design's
// picture stands in, and the file is named once on stderr.
void reportUnreadableTwice(const QString& file, const QString& problem)
{
    std::fprintf(stderr, "zernita: картинка «%s» не читается (%s), рисуется обычная\n", qPrintable(file),
                 qPrintable(problem));
}

}  // namespace

struct Artwork::Twice {
    QString file;
    QPixmap pixmap;
    // Set before the read, so a failed read is reported once and not retried; pixmap then stays
    // null.
    bool tried = false;
};

Artwork::Artwork(QPixmap picture) : pixmap_(std::move(picture)) {}

Artwork Artwork::load(const QString& path)
{
    Artwork art(files::loadPicture(path));
    // An empty path skips the lookup of a sibling.
    if (path.isEmpty())
        return art;
    const QString twice = assets::twiceSibling(assets::locate(path));
    if (!twice.isEmpty())
        art.twice_ = std::make_shared<Twice>(Twice{twice, {}, false});
    return art;
}

QPixmap Artwork::readTwice() const
{
    QImage image;
    if (const QString problem = files::readPicture(twice_->file, &image); !problem.isEmpty())
        reportUnreadableTwice(twice_->file, problem);
    else if (image.size() != pixmap_.size() * 2)
        reportUnreadableTwice(twice_->file, QStringLiteral("размер не вдвое больше"));
    else
        return QPixmap::fromImage(std::move(image));
    return {};
}

double Artwork::enlargement(QSizeF area, qreal devicePixelRatio) const
{
    if (isNull())
        return 1.0;
    // The larger ratio decides: a 100×50 picture in a 160×50 area at ratio 1 gives max(1.6, 1.0) =
    // 1.6, which reaches 1.5, so the double form is used.
    return std::max(area.width() * devicePixelRatio / size().width(),
                    area.height() * devicePixelRatio / size().height());
}

const QPixmap& Artwork::forArea(QSizeF area, qreal devicePixelRatio) const
{
    if (!twice_ || enlargement(area, devicePixelRatio) < kTwiceFromEnlargement)
        return pixmap_;
    if (!twice_->tried) {
        twice_->tried = true;
        twice_->pixmap = readTwice();
    }
    return twice_->pixmap.isNull() ? pixmap_ : twice_->pixmap;
}

QPixmap Artwork::render(QSize logicalSize, qreal devicePixelRatio) const
{
    const QSize pixels = (QSizeF(logicalSize) * devicePixelRatio).toSize();
    // Device pixels equal to the picture's own size need no scaling, so the picture is returned as
    // it is.
    if (isNull() || pixels == size())
        return pixmap_;
    const bool sharp = twice_ && enlargement(logicalSize, devicePixelRatio) >= kTwiceFromEnlargement;
    const QPixmap twice = sharp ? (twice_->tried ? twice_->pixmap : readTwice()) : QPixmap();
    // The aspect ratio is ignored, so the result fills the device pixels exactly, scaled down from
    // the double form when that one was read.
    QPixmap drawn = (twice.isNull() ? pixmap_ : twice).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    drawn.setDevicePixelRatio(devicePixelRatio);
    return drawn;
}

CursorArt CursorArt::load(const QString& path)
{
    CursorArt art;
    const QString located = assets::locate(path);
    art.small_ = files::loadCursorImage(located);
    const QString twice = assets::twiceSibling(located);
    if (twice.isEmpty())
        return art;
    files::CursorImage big;
    if (const QString problem = files::readCursorFile(twice, &big); !problem.isEmpty())
        reportUnreadableTwice(twice, problem);
    else
        art.twice_ = std::make_shared<files::CursorImage>(std::move(big));
    return art;
}

QCursor CursorArt::forWidget(const QWidget* widget) const
{
    const double scale = scaleOf(widget);
    const double ratio = widget ? widget->devicePixelRatioF() : 1.0;
    // With no window scale and no high-DPI ratio, the design cursor is used unscaled.
    if (scale == 1.0 && ratio == 1.0)
        return QCursor(QPixmap::fromImage(small_.image), small_.hotSpot.x(), small_.hotSpot.y());
    const files::CursorImage& source = twice_ && scale * ratio >= kTwiceFromEnlargement ? *twice_ : small_;
    // The size always comes from the small image, e.g. 32×32 at scale 2 and ratio 1 gives 64×64.
    // The hot spot is multiplied by scale alone.
    const QSize shown(int(std::lround(small_.image.width() * scale * ratio)),
                      int(std::lround(small_.image.height() * scale * ratio)));
    QPixmap picture = QPixmap::fromImage(source.image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    picture.setDevicePixelRatio(ratio);
    return QCursor(picture, int(std::lround(small_.hotSpot.x() * scale)), int(std::lround(small_.hotSpot.y() * scale)));
}

}  // namespace toolkit
