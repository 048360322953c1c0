/*
 * Draws the named fill textures of the generated art. Each table entry is either a pattern, which
 * covers a whole rectangle and takes the spacing as its size, or a mark, drawn once at a point and
 * `s` across. Every drawer works through one TextureBrush: its painter, its palette (usually
 * through pick, a random entry shaded by `vary`) and its rng. Because they all draw from that one
 * rng, adding or reordering draws changes what every later one gets. readTexture turns a word from
 * the command arguments into a table entry.
 */
#include "textures.h"

#include "commandargs.h"
#include "drawing.h"
#include "rng.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <map>

namespace artgen {

namespace {

// Patterns: the size is the spacing.

void stripes(TextureBrush& brush, const QRectF& area, double step)
{
    const QColor c = brush.palette.first();
    // Bands and gaps are both `step` wide, so with step 10 from x 0 the bands cover 0–10, 20–30,
    // 40–50 and so on. Only the first colour is used.
    for (double x = area.left(); x < area.right(); x += step * 2)
        brush.painter.fillRect(QRectF(x, area.top(), step, area.height()), c);
}

// Rows of planks: the first colour draws the joints and the grain, further
// colours are the planks themselves, each a shade apart.
void boards(TextureBrush& brush, const QRectF& area, double step)
{
    QPainter& p = brush.painter;
    Rng& rng = brush.rng;
    const QList<QColor>& palette = brush.palette;
    const QColor c = palette.first();
    for (double y = area.top(); y < area.bottom(); y += step) {
        // Each row gets planks four steps long, each in a random colour from index 1 on, so the
        // joint colour is never a plank colour. With a one-colour palette the guard skips the
        // planks and the row gets only joints and grain.
        for (double x = area.left(); palette.size() > 1 && x < area.right(); x += step * 4)
            p.fillRect(QRectF(x, y, step * 4, step),
                       jitter(rng, palette.at(1 + rng.below(int(palette.size()) - 1)), brush.vary));
        // The seam along the top of each row.
        p.fillRect(QRectF(area.left(), y, area.width(), 1.6), c);
        // The vertical joints are spaced at random, 2.5 to 5 steps apart, and do not follow the
        // plank fills. Each row starts at its own random offset, so joints do not line up between
        // rows.
        double x = area.left() + rng.range(10, step * 3);
        while (x < area.right()) {
            p.fillRect(QRectF(x, y, 1.6, step), c);
            x += rng.range(step * 2.5, step * 5);
        }
        // Three short strokes per row, set in the middle band of the row's height and drawn in the
        // joint colour at half alpha.
        for (int k = 0; k < 3; ++k) {  // wood grain
            const double gx = rng.range(area.left(), area.right());
            const double gy = y + rng.range(step * 0.3, step * 0.7);
            QPainterPath grain;
            grain.moveTo(gx, gy);
            grain.cubicTo(gx + 8, gy - 2, gx + 16, gy + 2, gx + 26, gy);
            p.strokePath(grain, QPen(withAlpha(c, 0.5), 1));
        }
    }
}

// Marks: one at each point, `s` across.

void grass(TextureBrush& brush, QPointF pt, double s)
{
    Rng& rng = brush.rng;
    // Three or more blades, each with its own lean, length and colour.
    const int blades = 3 + rng.below(3);
    for (int b = 0; b < blades; ++b) {
        const double tilt = qDegreesToRadians(rng.range(-35, 35));
        const double len = s * rng.range(0.6, 1.0);
        const double bw = s * 0.09 + 0.6;
        const QPointF base = pt + QPointF(rng.range(-s * 0.2, s * 0.2), 0);
        // Screen y grows downward, so the minus cosine points the tip up. A tilt of 0 gives a
        // vertical blade of length `len`.
        const QPointF tip = base + QPointF(std::sin(tilt) * len, -std::cos(tilt) * len);
        const QPointF mid = (base + tip) / 2 + QPointF(std::sin(tilt) * len * 0.2, 0);
        QPainterPath blade;
        // The outline rises on one side of the base and falls back to the other through the same
        // bent midpoint, which makes a thin curved sliver about 2·bw wide at the root.
        blade.moveTo(base + QPointF(-bw, 0));
        blade.quadTo(mid, tip);
        blade.quadTo(mid, base + QPointF(bw, 0));
        blade.closeSubpath();
        brush.painter.fillPath(blade, brush.pick());
    }
}

void dots(TextureBrush& brush, QPointF pt, double s)
{
    QPainter& p = brush.painter;
    p.setPen(Qt::NoPen);
    p.setBrush(brush.pick());
    p.drawEllipse(pt, s / 2, s / 2);
}

// Tiny daisies for lawns.
void flowers(TextureBrush& brush, QPointF pt, double s)
{
    QPainter& p = brush.painter;
    p.setPen(Qt::NoPen);
    p.setBrush(brush.pick());
    // Five petals 72° apart, centred 0.28·s from the point.
    for (int k = 0; k < 5; ++k) {
        const double ang = 2 * M_PI * k / 5;
        p.drawEllipse(pt + QPointF(std::cos(ang), std::sin(ang)) * s * 0.28, s * 0.22, s * 0.22);
    }
    // The centre is a fixed yellow, not a palette colour. The painter keeps this brush after the
    // call.
    p.setBrush(QColor(255, 200, 40));
    p.drawEllipse(pt, s * 0.17, s * 0.17);
}

void waves(TextureBrush& brush, QPointF pt, double s)
{
    QPainterPath wave;
    wave.moveTo(pt + QPointF(-s / 2, 0));
    // One S-shaped period `s` wide: a crest to the left of the point and a trough to the right.
    wave.cubicTo(pt + QPointF(-s / 4, -s * 0.28), pt + QPointF(-s / 8, -s * 0.28), pt);
    wave.cubicTo(pt + QPointF(s / 8, s * 0.28), pt + QPointF(s / 4, s * 0.28), pt + QPointF(s / 2, 0));
    brush.painter.strokePath(wave, QPen(brush.pick(), std::max(1.5, s * 0.09), Qt::SolidLine, Qt::RoundCap));
}

void stars(TextureBrush& brush, QPointF pt, double s)
{
    brush.painter.fillPath(starPath(pt, s / 2, 5, 0.45), brush.pick());
}

void sparkles(TextureBrush& brush, QPointF pt, double s)
{
    brush.painter.fillPath(starPath(pt, s / 2, 4, 0.25), brush.pick());
}

void pebbles(TextureBrush& brush, QPointF pt, double s)
{
    QPainter& p = brush.painter;
    p.setPen(Qt::NoPen);
    p.setBrush(brush.pick());
    p.drawEllipse(pt, s / 2, s * 0.32);
}

void cracks(TextureBrush& brush, QPointF pt, double s)
{
    Rng& rng = brush.rng;
    QPainterPath crack;
    crack.moveTo(pt);
    QPointF q = pt;
    // Three segments, each s/3 long. Each turns up to 0.8 radians from the last, starting in a
    // random direction, so the path wanders about `s` in total.
    double ang = rng.range(0, 2 * M_PI);
    for (int k = 0; k < 3; ++k) {
        ang += rng.range(-0.8, 0.8);
        q += QPointF(std::cos(ang), std::sin(ang)) * s / 3;
        crack.lineTo(q);
    }
    brush.painter.strokePath(crack, QPen(brush.pick(), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// A leaf shape turned any way; `width` is its width for each unit of length.
void fallenLeaf(TextureBrush& brush, QPointF pt, double s, double width)
{
    QPainter& p = brush.painter;
    // Saving the painter before the turn and restoring it after keeps the random rotation off
    // every later mark.
    p.save();
    p.translate(pt);
    p.rotate(brush.rng.range(0, 360));
    p.fillPath(leafPath(s, s * width), brush.pick());
    p.restore();
}

void leaves(TextureBrush& brush, QPointF pt, double s)
{
    fallenLeaf(brush, pt, s, 0.32);
}

void petals(TextureBrush& brush, QPointF pt, double s)
{
    fallenLeaf(brush, pt, s, 0.45);
}

// Birds far away, drawn the way children draw them.
void birds(TextureBrush& brush, QPointF pt, double s)
{
    QPainterPath bird;
    // The wing tips sit a random 0.15 to 0.4 of `s` above the body point. The control points lift
    // each wing a further 0.2·s.
    const double lift = brush.rng.range(0.15, 0.4);
    bird.moveTo(pt + QPointF(-s / 2, -s * lift));
    bird.quadTo(pt + QPointF(-s / 4, -s * (lift + 0.2)), pt);
    bird.quadTo(pt + QPointF(s / 4, -s * (lift + 0.2)), pt + QPointF(s / 2, -s * lift));
    brush.painter.strokePath(bird,
                             QPen(brush.pick(), std::max(1.6, s * 0.1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Wind curls.
void swirls(TextureBrush& brush, QPointF pt, double s)
{
    QPainterPath curl;
    curl.moveTo(pt + QPointF(-s, 0));
    curl.cubicTo(pt + QPointF(-s * 0.3, -s * 0.1), pt + QPointF(s * 0.4, 0), pt + QPointF(s * 0.4, -s * 0.25));
    curl.cubicTo(pt + QPointF(s * 0.4, -s * 0.5), pt + QPointF(s * 0.05, -s * 0.45), pt + QPointF(s * 0.1, -s * 0.25));
    brush.painter.strokePath(curl, QPen(brush.pick(), std::max(1.4, s * 0.07), Qt::SolidLine, Qt::RoundCap));
}

void hearts(TextureBrush& brush, QPointF pt, double s)
{
    QPainterPath heart;
    heart.moveTo(pt + QPointF(0, s * 0.35));
    heart.cubicTo(pt + QPointF(-s * 0.6, -s * 0.05), pt + QPointF(-s * 0.3, -s * 0.55), pt + QPointF(0, -s * 0.2));
    heart.cubicTo(pt + QPointF(s * 0.3, -s * 0.55), pt + QPointF(s * 0.6, -s * 0.05), pt + QPointF(0, s * 0.35));
    brush.painter.fillPath(heart, brush.pick());
}

// Tall rushes with a brown head, for river banks.
void reeds(TextureBrush& brush, QPointF pt, double s)
{
    QPainter& p = brush.painter;
    const QColor c = brush.pick();
    const double lean = brush.rng.range(-0.25, 0.25);
    const QPointF top = pt + QPointF(lean * s, -s);
    QPainterPath stalk;
    stalk.moveTo(pt);
    stalk.quadTo(pt + QPointF(0, -s * 0.5), top);
    p.strokePath(stalk, QPen(c, std::max(1.5, s * 0.05), Qt::SolidLine, Qt::RoundCap));
    p.save();
    p.translate(top);
    // The head is turned by the lean and hangs 0.26·s down from the stalk's top. Its brown is
    // fixed.
    p.rotate(qRadiansToDegrees(std::atan2(lean, 1.0)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 72, 36));
    p.drawRoundedRect(QRectF(-s * 0.05, 0, s * 0.1, s * 0.26), s * 0.05, s * 0.05);
    p.restore();
}

void bubbles(TextureBrush& brush, QPointF pt, double s)
{
    QPainter& p = brush.painter;
    // This clears any fill left on the painter by an earlier mark, so only the outline is drawn.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(brush.pick(), std::max(1.2, s * 0.12)));
    p.drawEllipse(pt, s / 2, s / 2);
}

void snowflakes(TextureBrush& brush, QPointF pt, double s)
{
    QPainter& p = brush.painter;
    p.setPen(QPen(brush.pick(), std::max(1.0, s * 0.1), Qt::SolidLine, Qt::RoundCap));
    // Three lines through the centre at 0°, 60° and 120° give six arms, each s/2 long.
    for (int k = 0; k < 3; ++k) {
        const double ang = M_PI * k / 3;
        const QPointF d(std::cos(ang) * s / 2, std::sin(ang) * s / 2);
        p.drawLine(pt - d, pt + d);
    }
}

Texture pattern(void (*fill)(TextureBrush&, const QRectF&, double))
{
    Texture t;
    t.pattern = fill;
    return t;
}

Texture marks(void (*mark)(TextureBrush&, QPointF, double))
{
    Texture t;
    t.mark = mark;
    return t;
}

const std::map<QString, Texture>& textures()
{
    // The table is built once, on the first call, and kept for the whole run.
    static const std::map<QString, Texture> table = {
        {QStringLiteral("boards"), pattern(boards)}, {QStringLiteral("stripes"), pattern(stripes)},
        {QStringLiteral("grass"), marks(grass)},     {QStringLiteral("dots"), marks(dots)},
        {QStringLiteral("flowers"), marks(flowers)}, {QStringLiteral("waves"), marks(waves)},
        {QStringLiteral("stars"), marks(stars)},     {QStringLiteral("sparkles"), marks(sparkles)},
        {QStringLiteral("pebbles"), marks(pebbles)}, {QStringLiteral("cracks"), marks(cracks)},
        {QStringLiteral("leaves"), marks(leaves)},   {QStringLiteral("petals"), marks(petals)},
        {QStringLiteral("birds"), marks(birds)},     {QStringLiteral("swirls"), marks(swirls)},
        {QStringLiteral("hearts"), marks(hearts)},   {QStringLiteral("reeds"), marks(reeds)},
        {QStringLiteral("bubbles"), marks(bubbles)}, {QStringLiteral("snowflakes"), marks(snowflakes)},
    };
    return table;
}

}  // namespace

QColor TextureBrush::pick()
{
    // The colour comes from a random palette entry, shaded by `vary`.
    return jitter(rng, palette.at(rng.below(int(palette.size()))), vary);
}

const Texture& readTexture(CommandArgs& args)
{
    const QString name = args.word();
    const auto it = textures().find(name);
    // An unknown name is reported through args.fail, with the name quoted.
    if (it == textures().end())
        args.fail(QStringLiteral("unknown texture '%1'").arg(name));
    return it->second;
}

}  // namespace artgen
