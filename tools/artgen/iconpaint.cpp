#include "iconpaint.h"

#include "drawing.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

#include <cmath>

namespace artgen {

namespace {

// A soft oval on the ground under the icon.
void paintShadow(QPainter& p, const IconPlacement& pl)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 40, 0, 48));
    p.drawEllipse(pl.centre + QPointF(0, pl.size * 0.40), pl.size * 0.36, pl.size * 0.07);
    p.restore();
}

void paintDirect(QPainter& p, QSvgRenderer& icon, const IconPlacement& pl)
{
    p.save();
    p.setOpacity(pl.alpha);
    p.translate(pl.centre);
    p.rotate(pl.rot);
    p.scale(pl.flip ? -1 : 1, 1);
    icon.render(&p, QRectF(-pl.size / 2, -pl.size / 2, pl.size, pl.size));
    p.restore();
}

// The icon drawn once into a square of its own, tinted, with room for its
// halo around it; as many pixels to the unit as the picture it goes on, so
// that a sharper picture gets a sharper sprite.
QImage sprite(QSvgRenderer& icon, const IconPlacement& pl, int side, qreal scale)
{
    QImage image(QSize(side, side) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter sp(&image);
    sp.setRenderHint(QPainter::Antialiasing);
    sp.translate(side / 2.0, side / 2.0);
    sp.rotate(pl.rot);
    sp.scale(pl.flip ? -1 : 1, 1);
    icon.render(&sp, QRectF(-pl.size / 2, -pl.size / 2, pl.size, pl.size));
    if (pl.tintAmount > 0) {
        sp.resetTransform();
        sp.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        sp.fillRect(image.rect(), withAlpha(pl.tint, pl.tintAmount));
    }
    sp.end();
    return image;
}

// The sprite's shape in one colour, stamped all round it.
void paintHalo(QPainter& p, const QImage& sprite, QPointF origin, const IconPlacement& pl)
{
    QImage silhouette = sprite;
    {
        QPainter sp(&silhouette);
        sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        sp.fillRect(silhouette.rect(), pl.haloColor);
    }
    for (int k = 0; k < 16; ++k) {
        const double ang = 2 * M_PI * k / 16;
        p.drawImage(origin + QPointF(std::cos(ang), std::sin(ang)) * pl.halo, silhouette);
    }
}

}  // namespace

void paintIcon(QPainter& p, QSvgRenderer& icon, const IconPlacement& pl)
{
    if (pl.shadow)
        paintShadow(p, pl);
    // A halo or a tint is drawn through a sprite, so that it follows the shape.
    const bool throughSprite = pl.halo > 0 || pl.tintAmount > 0;
    if (!throughSprite) {
        paintDirect(p, icon, pl);
        return;
    }
    const int pad = int(std::ceil(pl.halo)) + 2;
    const int side = int(std::ceil(pl.size * 1.5)) + 2 * pad;
    const QImage image = sprite(icon, pl, side, p.device()->devicePixelRatio());
    const QPointF origin = pl.centre - QPointF(side / 2.0, side / 2.0);
    p.save();
    p.setOpacity(pl.alpha);
    if (pl.halo > 0)
        paintHalo(p, image, origin, pl);
    p.drawImage(origin, image);
    p.restore();
}

}  // namespace artgen
