#include "cup.h"

#include "drawing.h"
#include "rng.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace artgen {

namespace {

// The parts of the cup, in the order a child would draw them.
struct CupShape {
    QPainterPath base, stem, bowl, handles, rim, emblem;
};

CupShape cupShape()
{
    const double cx = 136;
    CupShape s;
    for (QPainterPath* part : {&s.base, &s.stem, &s.bowl, &s.handles, &s.rim, &s.emblem})
        part->setFillRule(Qt::WindingFill);
    // Two-step plinth.
    s.base.addRoundedRect(QRectF(cx - 46, 172, 92, 16), 4, 4);
    s.base.addRoundedRect(QRectF(cx - 34, 160, 68, 14), 4, 4);
    s.base = s.base.simplified();
    // Stem with a knot in the middle.
    s.stem.moveTo(cx - 8, 160);
    s.stem.cubicTo(cx - 6, 150, cx - 5, 140, cx - 11, 130);
    s.stem.lineTo(cx + 11, 130);
    s.stem.cubicTo(cx + 5, 140, cx + 6, 150, cx + 8, 160);
    s.stem.closeSubpath();
    s.stem.addEllipse(QPointF(cx, 145), 12, 5);
    s.stem = s.stem.simplified();
    // The bowl: wide at the rim, narrowing down onto the stem.
    s.bowl.moveTo(cx - 56, 40);
    s.bowl.lineTo(cx + 56, 40);
    s.bowl.cubicTo(cx + 56, 92, cx + 36, 124, cx + 12, 132);
    s.bowl.lineTo(cx - 12, 132);
    s.bowl.cubicTo(cx - 36, 124, cx - 56, 92, cx - 56, 40);
    s.bowl.closeSubpath();
    // Handles: round ears on both sides, drawn as thick rings.
    QPainterPath ear;
    ear.moveTo(cx - 54, 52);
    ear.cubicTo(cx - 96, 44, cx - 98, 100, cx - 40, 108);
    QPainterPathStroker stroker;
    stroker.setWidth(9);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath left = stroker.createStroke(ear);
    QTransform mirror;
    mirror.translate(2 * cx, 0);
    mirror.scale(-1, 1);
    s.handles = (left + mirror.map(left)).simplified();
    s.rim.addRoundedRect(QRectF(cx - 60, 34, 120, 12), 6, 6);
    s.emblem = starPath(QPointF(cx, 80), 17, 5, 0.45);
    return s;
}

void drawSheet(QPainter& p)
{
    const QSize size = cupSheetSize();
    p.fillRect(QRect(QPoint(0, 0), size), QColor(253, 253, 246));
    // Squared paper: 5 mm squares, the grid a little uneven in tone.
    for (int x = 6; x < size.width(); x += 11)
        p.fillRect(QRectF(x, 0, 1, size.height()), QColor(176, 204, 232, (x / 11) % 5 == 0 ? 210 : 150));
    for (int y = 4; y < size.height(); y += 11)
        p.fillRect(QRectF(0, y, size.width(), 1), QColor(176, 204, 232, (y / 11) % 5 == 0 ? 210 : 150));
    // The margin line of an exercise book.
    p.fillRect(QRectF(size.width() - 26, 0, 1.6, size.height()), QColor(230, 110, 110));
    // A soft shade at the binding side.
    QLinearGradient g(0, 0, 14, 0);
    g.setColorAt(0, QColor(0, 0, 0, 40));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, 14, size.height()), g);
}

// Pencil: a grey line drawn twice with a slight tremble, as by hand.
void pencil(QPainter& p, const QPainterPath& path, Rng& rng)
{
    for (int pass = 0; pass < 2; ++pass) {
        const QPointF wobble(rng.range(-0.7, 0.7), rng.range(-0.7, 0.7));
        p.strokePath(path.translated(wobble), QPen(QColor(95, 95, 100, pass ? 120 : 200), pass ? 1.0 : 1.4,
                                                   Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
}

void gold(QPainter& p, const QPainterPath& path)
{
    const QRectF r = path.boundingRect();
    QLinearGradient g(r.left(), 0, r.right(), 0);
    g.setColorAt(0, QColor(196, 130, 10));
    g.setColorAt(0.35, QColor(255, 214, 70));
    g.setColorAt(0.55, QColor(255, 228, 110));
    g.setColorAt(1, QColor(190, 120, 10));
    p.fillPath(path, g);
}

}  // namespace

QImage drawCupStage(int stage, int scale)
{
    QImage image(cupSheetSize() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawSheet(p);
    if (stage <= 0)
        return image;

    const CupShape s = cupShape();
    Rng rng(7);
    // Colour goes under the lines, so paint it first.
    if (stage >= 6) {
        gold(p, s.base);
        gold(p, s.stem);
    }
    if (stage >= 7) {
        gold(p, s.bowl);
        p.fillPath(s.emblem, QColor(230, 70, 50));
    }
    if (stage >= 8) {
        gold(p, s.handles);
        gold(p, s.rim);
    }

    const QPainterPath parts[] = {s.base, s.stem, s.bowl, s.handles, s.rim + s.emblem};
    if (stage < 9) {
        for (int i = 0; i < std::min(stage, 5); ++i)
            pencil(p, parts[i], rng);
    } else {
        // Inked outline over the colour.
        for (const QPainterPath& part : parts)
            p.strokePath(part, QPen(QColor(120, 70, 10), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }

    if (stage >= 10) {
        // Shine: a white gleam down the bowl and twinkles around the cup.
        QPainterPath gleam;
        gleam.moveTo(104, 48);
        gleam.cubicTo(102, 80, 110, 106, 122, 120);
        p.strokePath(gleam, QPen(QColor(255, 255, 240, 220), 5, Qt::SolidLine, Qt::RoundCap));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawEllipse(QPointF(112, 56), 4, 4);
        const QPointF twinkles[] = {{62, 30}, {214, 38}, {200, 150}, {70, 140}, {160, 24}};
        for (const QPointF& t : twinkles) {
            QPainterPath spark;
            spark.moveTo(t + QPointF(0, -9));
            spark.quadTo(t, t + QPointF(9, 0));
            spark.quadTo(t, t + QPointF(0, 9));
            spark.quadTo(t, t + QPointF(-9, 0));
            spark.quadTo(t, t + QPointF(0, -9));
            p.fillPath(spark, QColor(255, 200, 40));
        }
    }
    return image;
}

}  // namespace artgen
