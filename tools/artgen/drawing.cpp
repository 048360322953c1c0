/*
 * Geometry and colour helpers shared by the drawing code: colour tweaks, path builders for smooth
 * curves, clouds, leaves and stars, and a stratified scatter of points. The functions are
 * independent of one another; those that take an Rng advance it, so the order of calls changes
 * what later calls receive.
 */
#include "drawing.h"

#include "rng.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace artgen {

QColor withAlpha(QColor c, double alpha)
{
    // Clamping keeps alphas such as 1.3 or -0.2 inside the 0 to 1 range that setAlphaF accepts.
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

QColor jitter(Rng& rng, const QColor& c, int amount)
{
    // A factor below 100 makes lighter() darken, so an amount of 10 gives a factor anywhere from
    // 90 to 110.
    return c.lighter(100 + int(rng.range(-amount, amount)));
}

QPainterPath smoothPath(const QList<QPointF>& pts)
{
    QPainterPath path;
    if (pts.isEmpty())
        return path;
    path.moveTo(pts.first());
    for (int i = 0; i + 1 < pts.size(); ++i) {
        // Neighbours are clamped at both ends, so the first and last segments reuse the endpoint
        // as their missing neighbour; a single point gives only a moveTo.
        const QPointF p0 = pts.at(std::max(0, i - 1));
        const QPointF p1 = pts.at(i);
        const QPointF p2 = pts.at(i + 1);
        const QPointF p3 = pts.at(std::min<int>(pts.size() - 1, i + 2));
        // The Catmull-Rom tangent (p2 - p0) / 2, divided by 3 for a Bézier handle, gives these
        // sixth-of-a-chord offsets.
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    return path;
}

QPainterPath cloudPath(QPointF c, double w, Rng& rng)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);  // overlapping puffs are one cloud, not a chequerboard
    const double h = w * rng.range(0.2, 0.28);
    path.addRoundedRect(QRectF(c.x() - w * 0.5, c.y() - h / 2, w, h), h / 2, h / 2);
    const int puffs = 2 + rng.below(3);
    for (int i = 0; i < puffs; ++i) {
        // Each puff centre lies in its own equal slice of -0.32 to 0.32 of the width around c, and
        // the (1 - |x|) factor below shrinks the puffs towards the edges.
        const double x = -0.32 + 0.64 * (i + rng.range(0.2, 0.8)) / puffs;
        const double r = w * rng.range(0.13, 0.24) * (1 - std::abs(x));
        path.addEllipse(QPointF(c.x() + x * w, c.y() - h * 0.25 - r * 0.45), r, r);
    }
    // simplified() merges the bar and the overlapping puffs into a single outline.
    return path.simplified();
}

QPainterPath leafPath(double len, double width)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.quadTo(len * 0.45, -width, len, 0);
    path.quadTo(len * 0.55, width, 0, 0);
    return path;
}

QPainterPath starPath(QPointF c, double r, int points, double inner)
{
    QPainterPath path;
    // The 2 × points vertices alternate between the outer and inner radius, starting straight up;
    // with 5 points each step turns 36°.
    for (int i = 0; i < points * 2; ++i) {
        const double a = -M_PI / 2 + i * M_PI / points;
        const double rr = (i % 2) ? r * inner : r;
        const QPointF p(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

QList<QPointF> spread(Rng& rng, const QRectF& area, int count, const QPainterPath* region)
{
    QList<QPointF> out;
    if (count <= 0 || area.isEmpty())
        return out;
    // The columns follow the area's aspect ratio: 12 points in 400 × 300 give nx = round(sqrt(16))
    // = 4 and ny = 3. Up to nx × ny points come back, so 10 points in a square give 3 × 4 = 12.
    const int nx = std::max(1, int(std::lround(std::sqrt(count * area.width() / area.height()))));
    const int ny = std::max(1, (count + nx - 1) / nx);
    const double cw = area.width() / nx, ch = area.height() / ny;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            // The retries stay within the same cell, so the spread stays even when a region cuts
            // across it.
            for (int attempt = 0; attempt < 8; ++attempt) {
                const QPointF p(area.left() + (i + rng.uniform()) * cw, area.top() + (j + rng.uniform()) * ch);
                if (!region || region->contains(p)) {
                    out.append(p);
                    break;
                }
            }
        }
    }
    return out;
}

}  // namespace artgen
