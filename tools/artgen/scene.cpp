#include "scene.h"

#include "iconset.h"
#include "rng.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QtMath>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace artgen {

namespace {

QString where(const QString& path, int line)
{
    return QStringLiteral("%1:%2: ").arg(path).arg(line);
}

// A '#' followed by a hex digit is a colour; any other '#' starts a comment.
bool startsComment(const QString& token)
{
    if (!token.startsWith(QLatin1Char('#')))
        return false;
    if (token.size() == 1)
        return true;
    const QChar c = token.at(1);
    return !(c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')));
}

// The arguments of one command, consumed by its handler; whatever is left
// over is a mistake in the scene file and is reported, not ignored.
class Args {
public:
    Args(const Scene& scene, const SceneCommand& cmd) : scene_(scene), cmd_(cmd), positional_(cmd.positional) {}

    [[noreturn]] void fail(const QString& what) const
    {
        throw ContentError(where(scene_.path, cmd_.line) + cmd_.name + QStringLiteral(": ") + what);
    }

    bool flag(const QString& word)
    {
        const int i = positional_.indexOf(word);
        if (i < 0)
            return false;
        positional_.removeAt(i);
        return true;
    }

    QString word()
    {
        if (positional_.isEmpty())
            fail(QStringLiteral("a name is missing"));
        return positional_.takeFirst();
    }

    double number()
    {
        if (positional_.isEmpty())
            fail(QStringLiteral("a number is missing"));
        const QString t = positional_.takeFirst();
        return toNumber(t, t);
    }

    QList<QPointF> points()
    {
        QList<QPointF> out;
        while (!positional_.isEmpty() && positional_.first().contains(QLatin1Char(','))) {
            const QString t = positional_.takeFirst();
            const QStringList xy = t.split(QLatin1Char(','));
            if (xy.size() != 2)
                fail(QStringLiteral("'%1' is not a point x,y").arg(t));
            out.append(QPointF(toNumber(xy[0], t), toNumber(xy[1], t)));
        }
        return out;
    }

    bool has(const QString& key) const { return cmd_.named.contains(key); }

    QString text(const QString& key, const QString& fallback = {})
    {
        used_.insert(key);
        return cmd_.named.value(key, fallback);
    }

    double number(const QString& key, double fallback)
    {
        used_.insert(key);
        if (!cmd_.named.contains(key))
            return fallback;
        return toNumber(cmd_.named.value(key), key);
    }

    double requiredNumber(const QString& key)
    {
        if (!has(key))
            fail(QStringLiteral("%1= is missing").arg(key));
        return number(key, 0);
    }

    QPair<double, double> range(const QString& key, double lo, double hi)
    {
        used_.insert(key);
        if (!cmd_.named.contains(key))
            return {lo, hi};
        const QString v = cmd_.named.value(key);
        const int dots = v.indexOf(QLatin1String(".."));
        if (dots < 0) {
            const double x = toNumber(v, key);
            return {x, x};
        }
        return {toNumber(v.left(dots), key), toNumber(v.mid(dots + 2), key)};
    }

    QColor color(const QString& key, const QColor& fallback = QColor())
    {
        used_.insert(key);
        if (!cmd_.named.contains(key)) {
            if (!fallback.isValid())
                fail(QStringLiteral("%1= is missing").arg(key));
            return fallback;
        }
        return toColor(cmd_.named.value(key));
    }

    QList<QColor> colors(const QString& key, const QList<QColor>& fallback)
    {
        used_.insert(key);
        if (!cmd_.named.contains(key))
            return fallback;
        QList<QColor> out;
        for (const QString& part : cmd_.named.value(key).split(QLatin1Char(',')))
            out.append(toColor(part));
        return out;
    }

    QRectF rect(const QString& key, const QRectF& fallback)
    {
        used_.insert(key);
        if (!cmd_.named.contains(key))
            return fallback;
        const QStringList p = cmd_.named.value(key).split(QLatin1Char(','));
        if (p.size() != 4)
            fail(QStringLiteral("%1= wants x,y,w,h").arg(key));
        return QRectF(toNumber(p[0], key), toNumber(p[1], key), toNumber(p[2], key), toNumber(p[3], key));
    }

    void finish() const
    {
        if (!positional_.isEmpty())
            fail(QStringLiteral("unexpected '%1'").arg(positional_.join(QLatin1Char(' '))));
        for (auto it = cmd_.named.cbegin(); it != cmd_.named.cend(); ++it)
            if (!used_.contains(it.key()))
                fail(QStringLiteral("unknown option %1=").arg(it.key()));
    }

private:
    double toNumber(const QString& t, const QString& what) const
    {
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("'%1' is not a number (%2)").arg(t, what));
        return v;
    }

    QColor toColor(const QString& t) const
    {
        const QColor c = QColor::fromString(t);
        if (!c.isValid())
            fail(QStringLiteral("'%1' is not a colour").arg(t));
        return c;
    }

    const Scene& scene_;
    const SceneCommand& cmd_;
    QStringList positional_;
    QSet<QString> used_;
};

QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

QColor jitter(Rng& rng, const QColor& c, int amount)
{
    return c.lighter(100 + int(rng.range(-amount, amount)));
}

// A smooth curve through all the points (Catmull-Rom turned into cubics).
QPainterPath smoothPath(const QList<QPointF>& pts)
{
    QPainterPath path;
    if (pts.isEmpty())
        return path;
    path.moveTo(pts.first());
    for (int i = 0; i + 1 < pts.size(); ++i) {
        const QPointF p0 = pts.at(std::max(0, i - 1));
        const QPointF p1 = pts.at(i);
        const QPointF p2 = pts.at(i + 1);
        const QPointF p3 = pts.at(std::min<int>(pts.size() - 1, i + 2));
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    return path;
}

// A cloud: a flat-bottomed bar with a few round puffs on top, each cloud
// shaped a little differently.
QPainterPath cloudPath(QPointF c, double w, Rng& rng)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);  // overlapping puffs are one cloud, not a chequerboard
    const double h = w * rng.range(0.2, 0.28);
    path.addRoundedRect(QRectF(c.x() - w * 0.5, c.y() - h / 2, w, h), h / 2, h / 2);
    const int puffs = 2 + rng.below(3);
    for (int i = 0; i < puffs; ++i) {
        const double x = -0.32 + 0.64 * (i + rng.range(0.2, 0.8)) / puffs;
        const double r = w * rng.range(0.13, 0.24) * (1 - std::abs(x));
        path.addEllipse(QPointF(c.x() + x * w, c.y() - h * 0.25 - r * 0.45), r, r);
    }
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

class Renderer {
public:
    Renderer(const Scene& scene, QSize size, const IconLibrary& icons)
        : scene_(scene),
          size_(size),
          icons_(icons),
          rng_(1),
          image_(size, QImage::Format_ARGB32_Premultiplied)
    {
        image_.fill(Qt::white);
    }

    QImage run()
    {
        QPainter p(&image_);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        painter_ = &p;
        for (const SceneCommand& cmd : scene_.commands) {
            Args a(scene_, cmd);
            dispatch(cmd.name, a);
            a.finish();
        }
        p.end();
        return image_.convertToFormat(QImage::Format_RGB32);
    }

private:
    QRectF canvas() const { return QRectF(QPointF(0, 0), QSizeF(size_)); }

    void dispatch(const QString& name, Args& a)
    {
        static const std::map<QString, void (Renderer::*)(Args&)> handlers = {
            {QStringLiteral("seed"), &Renderer::cmdSeed},     {QStringLiteral("sky"), &Renderer::cmdSky},
            {QStringLiteral("band"), &Renderer::cmdBand},     {QStringLiteral("hill"), &Renderer::cmdHill},
            {QStringLiteral("poly"), &Renderer::cmdPoly},     {QStringLiteral("ellipse"), &Renderer::cmdEllipse},
            {QStringLiteral("cloud"), &Renderer::cmdCloud},   {QStringLiteral("clouds"), &Renderer::cmdClouds},
            {QStringLiteral("rays"), &Renderer::cmdRays},     {QStringLiteral("texture"), &Renderer::cmdTexture},
            {QStringLiteral("icon"), &Renderer::cmdIcon},     {QStringLiteral("scatter"), &Renderer::cmdScatter},
            {QStringLiteral("stroke"), &Renderer::cmdStroke}, {QStringLiteral("leaf"), &Renderer::cmdLeaf},
            {QStringLiteral("fence"), &Renderer::cmdFence},   {QStringLiteral("bunting"), &Renderer::cmdBunting},
        };
        const auto it = handlers.find(name);
        if (it == handlers.end())
            a.fail(QStringLiteral("unknown command"));
        (this->*(it->second))(a);
    }

    // Shapes may be named so that textures and scatters can stay inside them.
    void remember(Args& a, const QPainterPath& path)
    {
        const QString name = a.text(QStringLiteral("name"));
        if (!name.isEmpty())
            regions_.insert(name, path);
    }

    void fillGradient(Args& a, const QPainterPath& path, const QString& topKey, const QString& bottomKey)
    {
        const QColor top = a.color(topKey);
        const QColor bottom = a.color(bottomKey, top);
        const QRectF r = path.boundingRect();
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top);
        if (a.has(QStringLiteral("mid")))
            g.setColorAt(a.number(QStringLiteral("midat"), 0.5), a.color(QStringLiteral("mid")));
        g.setColorAt(1, bottom);
        painter_->fillPath(path, g);
    }

    void cmdSeed(Args& a) { rng_ = Rng(quint64(a.number())); }

    void cmdSky(Args& a)
    {
        QPainterPath path;
        path.addRect(canvas());
        fillGradient(a, path, QStringLiteral("top"), QStringLiteral("bottom"));
        // A glow around the sun makes the sky change across a row as well as
        // down it, so no two squares of plain sky are the same.
        if (a.has(QStringLiteral("glow"))) {
            const QRectF g = a.rect(QStringLiteral("glow"), {});
            QRadialGradient radial(g.topLeft(), g.width());
            const QColor c = a.color(QStringLiteral("glowcolor"), QColor(255, 250, 220));
            radial.setColorAt(0, withAlpha(c, a.number(QStringLiteral("glowalpha"), 0.9)));
            radial.setColorAt(1, withAlpha(c, 0));
            painter_->fillRect(canvas(), radial);
        }
    }

    void cmdBand(Args& a)
    {
        const double y = a.number();
        const double h = a.number();
        QPainterPath path;
        path.addRect(QRectF(0, y, size_.width(), h));
        fillGradient(a, path, QStringLiteral("top"), QStringLiteral("bottom"));
        remember(a, path);
    }

    void cmdHill(Args& a)
    {
        const double y = a.number();
        const double amp = a.number(QStringLiteral("amp"), 10);
        const double waves = a.number(QStringLiteral("waves"), 1);
        const double phase = a.number(QStringLiteral("phase"), 0);
        const double w = size_.width();
        QPainterPath top;
        for (double x = -2; x <= w + 2; x += 2) {
            const QPointF p(x, y + amp * std::sin(2 * M_PI * waves * x / w + phase));
            if (x < -1)
                top.moveTo(p);
            else
                top.lineTo(p);
        }
        QPainterPath path = top;
        path.lineTo(w + 2, size_.height() + 2);
        path.lineTo(-2, size_.height() + 2);
        path.closeSubpath();
        fillGradient(a, path, QStringLiteral("top"), QStringLiteral("bottom"));
        if (a.has(QStringLiteral("edge")))
            painter_->strokePath(top, QPen(a.color(QStringLiteral("edge")), a.number(QStringLiteral("edgewidth"), 3),
                                           Qt::SolidLine, Qt::RoundCap));
        remember(a, path);
    }

    void cmdPoly(Args& a)
    {
        const bool smooth = a.flag(QStringLiteral("smooth"));
        const QList<QPointF> pts = a.points();
        if (pts.size() < 3)
            a.fail(QStringLiteral("a polygon needs three points"));
        QPainterPath path = smooth ? smoothPath(pts + QList<QPointF>{pts.first()}) : QPainterPath();
        if (path.isEmpty())
            path.addPolygon(QPolygonF(pts));
        path.closeSubpath();
        fillGradient(a, path, QStringLiteral("color"), QStringLiteral("color2"));
        if (a.has(QStringLiteral("edge")))
            painter_->strokePath(path, QPen(a.color(QStringLiteral("edge")), a.number(QStringLiteral("edgewidth"), 2),
                                            Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        remember(a, path);
    }

    void cmdEllipse(Args& a)
    {
        const double x = a.number(), y = a.number(), w = a.number(), h = a.number();
        QPainterPath path;
        path.addEllipse(QPointF(0, 0), w / 2, h / 2);
        QTransform t;
        t.translate(x, y);
        t.rotate(a.number(QStringLiteral("rot"), 0));
        path = t.map(path);
        const double alpha = a.number(QStringLiteral("alpha"), 1);
        painter_->save();
        painter_->setOpacity(alpha);
        fillGradient(a, path, QStringLiteral("color"), QStringLiteral("color2"));
        if (a.has(QStringLiteral("edge")))
            painter_->strokePath(path, QPen(a.color(QStringLiteral("edge")), a.number(QStringLiteral("edgewidth"), 2)));
        painter_->restore();
        remember(a, path);
    }

    void paintCloud(QPointF c, double w, double alpha)
    {
        const QPainterPath path = cloudPath(c, w, rng_);
        painter_->save();
        painter_->setOpacity(alpha);
        QLinearGradient g(0, c.y() - w * 0.4, 0, c.y() + w * 0.12);
        g.setColorAt(0, QColor(255, 255, 255));
        g.setColorAt(0.7, QColor(250, 252, 255));
        g.setColorAt(1, QColor(214, 228, 244));
        painter_->fillPath(path, g);
        painter_->restore();
    }

    void cmdCloud(Args& a)
    {
        const double x = a.number(), y = a.number(), w = a.number();
        paintCloud(QPointF(x, y), w, a.number(QStringLiteral("alpha"), 0.95));
    }

    void cmdClouds(Args& a)
    {
        const QRectF area = a.rect(QStringLiteral("area"), canvas());
        const int count = int(a.requiredNumber(QStringLiteral("count")));
        const auto size = a.range(QStringLiteral("size"), 50, 90);
        const double alpha = a.number(QStringLiteral("alpha"), 0.95);
        for (const QPointF& p : spread(area, count, nullptr))
            paintCloud(p, rng_.range(size.first, size.second), alpha);
    }

    // Soft light beams fanning out from a point, for sunrises and glows.
    void cmdRays(Args& a)
    {
        const double x = a.number(), y = a.number(), r = a.number();
        const int count = int(a.number(QStringLiteral("count"), 12));
        const QColor c = withAlpha(a.color(QStringLiteral("color")), a.number(QStringLiteral("alpha"), 0.3));
        const double turn = a.number(QStringLiteral("turn"), 0);
        for (int i = 0; i < count; ++i) {
            const double a0 = qDegreesToRadians(turn) + 2 * M_PI * i / count;
            const double half = M_PI / count * 0.45;
            QPainterPath beam;
            beam.moveTo(x, y);
            beam.lineTo(x + r * std::cos(a0 - half), y + r * std::sin(a0 - half));
            beam.lineTo(x + r * std::cos(a0 + half), y + r * std::sin(a0 + half));
            beam.closeSubpath();
            painter_->fillPath(beam, c);
        }
    }

    // Stratified placement: one point per grid cell, jittered, so that the
    // texture covers its area evenly and every puzzle piece gets some of it.
    QList<QPointF> spread(const QRectF& area, int count, const QPainterPath* region)
    {
        QList<QPointF> out;
        if (count <= 0 || area.isEmpty())
            return out;
        const int nx = std::max(1, int(std::lround(std::sqrt(count * area.width() / area.height()))));
        const int ny = std::max(1, (count + nx - 1) / nx);
        const double cw = area.width() / nx, ch = area.height() / ny;
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                for (int attempt = 0; attempt < 8; ++attempt) {
                    const QPointF p(area.left() + (i + rng_.uniform()) * cw, area.top() + (j + rng_.uniform()) * ch);
                    if (!region || region->contains(p)) {
                        out.append(p);
                        break;
                    }
                }
            }
        }
        return out;
    }

    const QPainterPath* regionOf(Args& a, QRectF* area)
    {
        const QString name = a.text(QStringLiteral("in"));
        if (name.isEmpty()) {
            *area = a.rect(QStringLiteral("area"), canvas());
            return nullptr;
        }
        const auto it = regions_.constFind(name);
        if (it == regions_.cend())
            a.fail(QStringLiteral("no shape is named '%1'").arg(name));
        *area = a.rect(QStringLiteral("area"), it->boundingRect()).intersected(it->boundingRect());
        return &it.value();
    }

    void cmdTexture(Args& a)
    {
        const QString kind = a.word();
        QRectF area;
        const QPainterPath* region = regionOf(a, &area);
        const int count = int(a.number(QStringLiteral("count"), 40));
        const auto size = a.range(QStringLiteral("size"), 6, 12);
        const double alpha = a.number(QStringLiteral("alpha"), 1);
        const QList<QColor> palette = a.colors(QStringLiteral("color"), {QColor(255, 255, 255)});
        const int vary = int(a.number(QStringLiteral("vary"), 12));
        auto pick = [&]() { return jitter(rng_, palette.at(rng_.below(int(palette.size()))), vary); };

        QPainter& p = *painter_;
        p.save();
        p.setOpacity(alpha);
        if (region)
            p.setClipPath(*region);

        if (kind == QLatin1String("boards") || kind == QLatin1String("stripes")) {
            // Regular patterns: the size is the spacing.
            const double step = std::max(2.0, size.first);
            const QColor c = palette.first();
            if (kind == QLatin1String("stripes")) {
                for (double x = area.left(); x < area.right(); x += step * 2)
                    p.fillRect(QRectF(x, area.top(), step, area.height()), c);
            } else {
                int row = 0;
                for (double y = area.top(); y < area.bottom(); y += step, ++row) {
                    // Further colours are the planks themselves, each a shade apart.
                    for (double x = area.left(); palette.size() > 1 && x < area.right(); x += step * 4)
                        p.fillRect(QRectF(x, y, step * 4, step),
                                   jitter(rng_, palette.at(1 + rng_.below(int(palette.size()) - 1)), vary));
                    p.fillRect(QRectF(area.left(), y, area.width(), 1.6), c);
                    double x = area.left() + rng_.range(10, step * 3);
                    while (x < area.right()) {
                        p.fillRect(QRectF(x, y, 1.6, step), c);
                        x += rng_.range(step * 2.5, step * 5);
                    }
                    for (int k = 0; k < 3; ++k) {  // wood grain
                        const double gx = rng_.range(area.left(), area.right());
                        const double gy = y + rng_.range(step * 0.3, step * 0.7);
                        QPainterPath grain;
                        grain.moveTo(gx, gy);
                        grain.cubicTo(gx + 8, gy - 2, gx + 16, gy + 2, gx + 26, gy);
                        p.strokePath(grain, QPen(withAlpha(c, 0.5), 1));
                    }
                }
            }
            p.restore();
            return;
        }

        const QList<QPointF> points = spread(area, count, region);
        for (const QPointF& pt : points) {
            const double s = rng_.range(size.first, size.second);
            if (kind == QLatin1String("grass")) {
                const int blades = 3 + rng_.below(3);
                for (int b = 0; b < blades; ++b) {
                    const double tilt = qDegreesToRadians(rng_.range(-35, 35));
                    const double len = s * rng_.range(0.6, 1.0);
                    const double bw = s * 0.09 + 0.6;
                    const QPointF base = pt + QPointF(rng_.range(-s * 0.2, s * 0.2), 0);
                    const QPointF tip = base + QPointF(std::sin(tilt) * len, -std::cos(tilt) * len);
                    const QPointF mid = (base + tip) / 2 + QPointF(std::sin(tilt) * len * 0.2, 0);
                    QPainterPath blade;
                    blade.moveTo(base + QPointF(-bw, 0));
                    blade.quadTo(mid, tip);
                    blade.quadTo(mid, base + QPointF(bw, 0));
                    blade.closeSubpath();
                    p.fillPath(blade, pick());
                }
            } else if (kind == QLatin1String("dots")) {
                p.setPen(Qt::NoPen);
                p.setBrush(pick());
                p.drawEllipse(pt, s / 2, s / 2);
            } else if (kind == QLatin1String("flowers")) {
                // Tiny daisies for lawns.
                p.setPen(Qt::NoPen);
                p.setBrush(pick());
                for (int k = 0; k < 5; ++k) {
                    const double ang = 2 * M_PI * k / 5;
                    p.drawEllipse(pt + QPointF(std::cos(ang), std::sin(ang)) * s * 0.28, s * 0.22, s * 0.22);
                }
                p.setBrush(QColor(255, 200, 40));
                p.drawEllipse(pt, s * 0.17, s * 0.17);
            } else if (kind == QLatin1String("waves")) {
                QPainterPath wave;
                wave.moveTo(pt + QPointF(-s / 2, 0));
                wave.cubicTo(pt + QPointF(-s / 4, -s * 0.28), pt + QPointF(-s / 8, -s * 0.28), pt);
                wave.cubicTo(pt + QPointF(s / 8, s * 0.28), pt + QPointF(s / 4, s * 0.28), pt + QPointF(s / 2, 0));
                p.strokePath(wave, QPen(pick(), std::max(1.5, s * 0.09), Qt::SolidLine, Qt::RoundCap));
            } else if (kind == QLatin1String("stars")) {
                p.fillPath(starPath(pt, s / 2, 5, 0.45), pick());
            } else if (kind == QLatin1String("sparkles")) {
                p.fillPath(starPath(pt, s / 2, 4, 0.25), pick());
            } else if (kind == QLatin1String("pebbles")) {
                p.setPen(Qt::NoPen);
                p.setBrush(pick());
                p.drawEllipse(pt, s / 2, s * 0.32);
            } else if (kind == QLatin1String("cracks")) {
                QPainterPath crack;
                crack.moveTo(pt);
                QPointF q = pt;
                double ang = rng_.range(0, 2 * M_PI);
                for (int k = 0; k < 3; ++k) {
                    ang += rng_.range(-0.8, 0.8);
                    q += QPointF(std::cos(ang), std::sin(ang)) * s / 3;
                    crack.lineTo(q);
                }
                p.strokePath(crack, QPen(pick(), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            } else if (kind == QLatin1String("leaves") || kind == QLatin1String("petals")) {
                p.save();
                p.translate(pt);
                p.rotate(rng_.range(0, 360));
                const double width = kind == QLatin1String("leaves") ? s * 0.32 : s * 0.45;
                p.fillPath(leafPath(s, width), pick());
                p.restore();
            } else if (kind == QLatin1String("birds")) {
                // Birds far away, drawn the way children draw them.
                QPainterPath bird;
                const double lift = rng_.range(0.15, 0.4);
                bird.moveTo(pt + QPointF(-s / 2, -s * lift));
                bird.quadTo(pt + QPointF(-s / 4, -s * (lift + 0.2)), pt);
                bird.quadTo(pt + QPointF(s / 4, -s * (lift + 0.2)), pt + QPointF(s / 2, -s * lift));
                p.strokePath(bird, QPen(pick(), std::max(1.6, s * 0.1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            } else if (kind == QLatin1String("swirls")) {
                // Wind curls.
                QPainterPath curl;
                curl.moveTo(pt + QPointF(-s, 0));
                curl.cubicTo(pt + QPointF(-s * 0.3, -s * 0.1), pt + QPointF(s * 0.4, 0),
                             pt + QPointF(s * 0.4, -s * 0.25));
                curl.cubicTo(pt + QPointF(s * 0.4, -s * 0.5), pt + QPointF(s * 0.05, -s * 0.45),
                             pt + QPointF(s * 0.1, -s * 0.25));
                p.strokePath(curl, QPen(pick(), std::max(1.4, s * 0.07), Qt::SolidLine, Qt::RoundCap));
            } else if (kind == QLatin1String("hearts")) {
                QPainterPath heart;
                heart.moveTo(pt + QPointF(0, s * 0.35));
                heart.cubicTo(pt + QPointF(-s * 0.6, -s * 0.05), pt + QPointF(-s * 0.3, -s * 0.55),
                              pt + QPointF(0, -s * 0.2));
                heart.cubicTo(pt + QPointF(s * 0.3, -s * 0.55), pt + QPointF(s * 0.6, -s * 0.05),
                              pt + QPointF(0, s * 0.35));
                p.fillPath(heart, pick());
            } else if (kind == QLatin1String("reeds")) {
                // Tall rushes with a brown head, for river banks.
                const QColor c = pick();
                const double lean = rng_.range(-0.25, 0.25);
                const QPointF top = pt + QPointF(lean * s, -s);
                QPainterPath stalk;
                stalk.moveTo(pt);
                stalk.quadTo(pt + QPointF(0, -s * 0.5), top);
                p.strokePath(stalk, QPen(c, std::max(1.5, s * 0.05), Qt::SolidLine, Qt::RoundCap));
                p.save();
                p.translate(top);
                p.rotate(qRadiansToDegrees(std::atan2(lean, 1.0)));
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(120, 72, 36));
                p.drawRoundedRect(QRectF(-s * 0.05, 0, s * 0.1, s * 0.26), s * 0.05, s * 0.05);
                p.restore();
            } else if (kind == QLatin1String("bubbles")) {
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(pick(), std::max(1.2, s * 0.12)));
                p.drawEllipse(pt, s / 2, s / 2);
            } else if (kind == QLatin1String("snowflakes")) {
                QPen pen(pick(), std::max(1.0, s * 0.1), Qt::SolidLine, Qt::RoundCap);
                p.setPen(pen);
                for (int k = 0; k < 3; ++k) {
                    const double ang = M_PI * k / 3;
                    const QPointF d(std::cos(ang) * s / 2, std::sin(ang) * s / 2);
                    p.drawLine(pt - d, pt + d);
                }
            } else {
                p.restore();
                a.fail(QStringLiteral("unknown texture '%1'").arg(kind));
            }
        }
        p.restore();
    }

    QSvgRenderer* renderer(Args& a, const QString& name)
    {
        auto it = renderers_.find(name);
        if (it != renderers_.end())
            return it->second.get();
        const QByteArray* doc = icons_.document(name);
        if (!doc)
            a.fail(QStringLiteral("the icon set has no '%1'").arg(name));
        auto r = std::make_unique<QSvgRenderer>(*doc);
        if (!r->isValid())
            a.fail(QStringLiteral("icon '%1' does not render").arg(name));
        QSvgRenderer* raw = r.get();
        renderers_.emplace(name, std::move(r));
        return raw;
    }

    struct Placement {
        QPointF centre;
        double size = 0;
        double rot = 0;
        bool flip = false;
        double alpha = 1;
        double halo = 0;
        QColor haloColor;
        bool shadow = false;
        QColor tint;
        double tintAmount = 0;
    };

    void paintIcon(QSvgRenderer* r, const Placement& pl)
    {
        QPainter& p = *painter_;
        if (pl.shadow) {
            p.save();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 40, 0, 48));
            p.drawEllipse(pl.centre + QPointF(0, pl.size * 0.40), pl.size * 0.36, pl.size * 0.07);
            p.restore();
        }
        const bool offscreen = pl.halo > 0 || pl.tintAmount > 0;
        if (!offscreen) {
            p.save();
            p.setOpacity(pl.alpha);
            p.translate(pl.centre);
            p.rotate(pl.rot);
            p.scale(pl.flip ? -1 : 1, 1);
            r->render(&p, QRectF(-pl.size / 2, -pl.size / 2, pl.size, pl.size));
            p.restore();
            return;
        }
        // Draw once into a sprite, so the outline and tint follow the shape.
        const int pad = int(std::ceil(pl.halo)) + 2;
        const int side = int(std::ceil(pl.size * 1.5)) + 2 * pad;
        QImage sprite(side, side, QImage::Format_ARGB32_Premultiplied);
        sprite.fill(Qt::transparent);
        {
            QPainter sp(&sprite);
            sp.setRenderHint(QPainter::Antialiasing);
            sp.translate(side / 2.0, side / 2.0);
            sp.rotate(pl.rot);
            sp.scale(pl.flip ? -1 : 1, 1);
            r->render(&sp, QRectF(-pl.size / 2, -pl.size / 2, pl.size, pl.size));
            if (pl.tintAmount > 0) {
                sp.resetTransform();
                sp.setCompositionMode(QPainter::CompositionMode_SourceAtop);
                sp.fillRect(sprite.rect(), withAlpha(pl.tint, pl.tintAmount));
            }
        }
        const QPointF origin = pl.centre - QPointF(side / 2.0, side / 2.0);
        p.save();
        p.setOpacity(pl.alpha);
        if (pl.halo > 0) {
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
        p.drawImage(origin, sprite);
        p.restore();
    }

    void readLook(Args& a, Placement& pl, bool rotation = true)
    {
        if (rotation)
            pl.rot = a.number(QStringLiteral("rot"), 0);
        pl.alpha = a.number(QStringLiteral("alpha"), 1);
        pl.halo = a.number(QStringLiteral("halo"), 0);
        pl.haloColor = a.color(QStringLiteral("halocolor"), QColor(255, 255, 255));
        pl.tint = a.color(QStringLiteral("tint"), QColor(255, 255, 255));
        pl.tintAmount = a.number(QStringLiteral("tintamount"), a.has(QStringLiteral("tint")) ? 0.5 : 0);
        pl.shadow = a.flag(QStringLiteral("shadow"));
        pl.flip = a.flag(QStringLiteral("flip"));
    }

    void cmdIcon(Args& a)
    {
        const QString name = a.word();
        Placement pl;
        readLook(a, pl);
        pl.centre.setX(a.number());
        pl.centre.setY(a.number());
        pl.size = a.number();
        paintIcon(renderer(a, name), pl);
    }

    void cmdScatter(Args& a)
    {
        const QString name = a.word();
        QRectF area;
        const QPainterPath* region = regionOf(a, &area);
        const int count = int(a.requiredNumber(QStringLiteral("count")));
        const auto size = a.range(QStringLiteral("size"), 16, 32);
        const auto rot = a.range(QStringLiteral("rot"), 0, 0);
        Placement base;
        readLook(a, base, false);
        const bool anyFlip = a.flag(QStringLiteral("flipany"));
        QSvgRenderer* r = renderer(a, name);
        for (const QPointF& pt : spread(area, count, region)) {
            Placement pl = base;
            pl.centre = pt;
            pl.size = rng_.range(size.first, size.second);
            pl.rot = base.rot + rng_.range(rot.first, rot.second);
            pl.flip = anyFlip ? rng_.chance(0.5) : base.flip;
            paintIcon(r, pl);
        }
    }

    void cmdStroke(Args& a)
    {
        const bool dotted = a.flag(QStringLiteral("dotted"));
        const QList<QPointF> pts = a.points();
        if (pts.size() < 2)
            a.fail(QStringLiteral("a stroke needs two points"));
        const QColor c = a.color(QStringLiteral("color"));
        const double w = a.number(QStringLiteral("width"), 4);
        const double tip = a.number(QStringLiteral("tip"), w);
        const QPainterPath path = smoothPath(pts);
        if (dotted) {
            // A trail of dots, as for a hop or a thrown ball.
            QPen pen(c, w, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
            pen.setDashPattern({0.01, 2.2});
            painter_->strokePath(path, pen);
        } else if (std::abs(tip - w) < 0.01) {
            painter_->strokePath(path, QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else {
            // A branch thins towards its end: stroke it in short segments.
            const int steps = 40;
            for (int i = 0; i < steps; ++i) {
                const double t0 = double(i) / steps, t1 = double(i + 1) / steps;
                QPainterPath seg;
                seg.moveTo(path.pointAtPercent(t0));
                seg.lineTo(path.pointAtPercent(t1));
                painter_->strokePath(seg, QPen(c, w + (tip - w) * t0, Qt::SolidLine, Qt::RoundCap));
            }
        }
    }

    void cmdLeaf(Args& a)
    {
        const double x = a.number(), y = a.number();
        const double len = a.requiredNumber(QStringLiteral("len"));
        const double width = a.number(QStringLiteral("width"), len * 0.3);
        const double angle = a.number(QStringLiteral("angle"), 0);
        const QColor c = a.color(QStringLiteral("color"), QColor(80, 170, 60));
        QPainter& p = *painter_;
        p.save();
        p.translate(x, y);
        p.rotate(angle);
        const QPainterPath leaf = leafPath(len, width);
        QLinearGradient g(0, -width, 0, width);
        g.setColorAt(0, c.lighter(125));
        g.setColorAt(1, c.darker(115));
        p.fillPath(leaf, g);
        QPainterPath rib;
        rib.moveTo(0, 0);
        rib.quadTo(len * 0.5, -width * 0.08, len * 0.92, 0);
        p.strokePath(rib, QPen(c.darker(135), std::max(1.0, width * 0.08), Qt::SolidLine, Qt::RoundCap));
        p.restore();
    }

    // A garden picket fence across the picture, its foot at y.
    void cmdFence(Args& a)
    {
        const double y = a.number(), h = a.number();
        const QColor c = a.color(QStringLiteral("color"), QColor(250, 244, 230));
        const double step = a.number(QStringLiteral("step"), 22);
        const QRectF span = a.rect(QStringLiteral("area"), QRectF(0, y - h, size_.width(), h));
        QPainter& p = *painter_;
        const QPen edge(c.darker(160), 1.5);
        for (const double railY : {y - h * 0.75, y - h * 0.3}) {
            const QRectF rail(span.left(), railY, span.width(), h * 0.12);
            p.fillRect(rail, c.darker(108));
            p.setPen(edge);
            p.setBrush(Qt::NoBrush);
            p.drawRect(rail);
        }
        for (double x = span.left() + 4; x < span.right() - 4; x += step) {
            const double w = step * 0.55;
            const double top = y - h + rng_.range(-2, 2);
            QPainterPath picket;
            picket.moveTo(x, y);
            picket.lineTo(x, top + w * 0.5);
            picket.lineTo(x + w / 2, top);
            picket.lineTo(x + w, top + w * 0.5);
            picket.lineTo(x + w, y);
            picket.closeSubpath();
            p.fillPath(picket, jitter(rng_, c, 4));
            p.strokePath(picket, edge);
        }
    }

    // A string of little flags hanging between two points.
    void cmdBunting(Args& a)
    {
        const QList<QPointF> ends = a.points();
        if (ends.size() != 2)
            a.fail(QStringLiteral("bunting hangs between two points"));
        const double sag = a.number(QStringLiteral("sag"), 20);
        const double flag = a.number(QStringLiteral("size"), 18);
        const QList<QColor> colours = a.colors(QStringLiteral("color"), {QColor(230, 70, 60), QColor(250, 200, 40),
                                                                         QColor(60, 160, 220), QColor(90, 190, 90)});
        const QPointF p0 = ends.at(0), p2 = ends.at(1);
        const QPointF p1 = (p0 + p2) / 2 + QPointF(0, 2 * sag);
        QPainterPath rope;
        rope.moveTo(p0);
        rope.quadTo(p1, p2);
        QPainter& p = *painter_;
        p.strokePath(rope, QPen(QColor(110, 80, 60), 1.6));
        const int count = std::max(2, int(rope.length() / (flag * 1.15)));
        for (int i = 0; i < count; ++i) {
            const double t0 = (i + 0.1) / count, t1 = (i + 0.9) / count;
            const QPointF a0 = rope.pointAtPercent(t0), a1 = rope.pointAtPercent(t1);
            QPainterPath f;
            f.moveTo(a0);
            f.lineTo(a1);
            f.lineTo((a0 + a1) / 2 + QPointF(0, flag));
            f.closeSubpath();
            p.fillPath(f, colours.at(i % colours.size()));
        }
    }

    const Scene& scene_;
    QSize size_;
    const IconLibrary& icons_;
    Rng rng_;
    QImage image_;
    QPainter* painter_ = nullptr;
    QHash<QString, QPainterPath> regions_;
    std::map<QString, std::unique_ptr<QSvgRenderer>> renderers_;
};

}  // namespace

QPainterPath starPath(QPointF c, double r, int points, double inner)
{
    QPainterPath path;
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

QStringList Scene::iconNames() const
{
    QStringList names;
    for (const SceneCommand& cmd : commands)
        if ((cmd.name == QLatin1String("icon") || cmd.name == QLatin1String("scatter")) && !cmd.positional.isEmpty()
            && !names.contains(cmd.positional.first()))
            names.append(cmd.positional.first());
    return names;
}

Scene parseScene(const QString& path, const QByteArray& text)
{
    Scene scene;
    scene.path = path;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList tokens = lines.at(i).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        SceneCommand cmd;
        cmd.line = i + 1;
        for (const QString& token : tokens) {
            if (startsComment(token))
                break;
            if (cmd.name.isEmpty()) {
                cmd.name = token;
                continue;
            }
            const int eq = token.indexOf(QLatin1Char('='));
            if (eq > 0) {
                const QString key = token.left(eq);
                if (cmd.named.contains(key))
                    throw ContentError(where(path, cmd.line) + QStringLiteral("%1= given twice").arg(key));
                cmd.named.insert(key, token.mid(eq + 1));
            } else {
                cmd.positional.append(token);
            }
        }
        if (!cmd.name.isEmpty())
            scene.commands.append(cmd);
    }
    return scene;
}

Scene loadScene(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ContentError(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
    return parseScene(path, file.readAll());
}

QImage renderScene(const Scene& scene, QSize size, const IconLibrary& icons)
{
    return Renderer(scene, size, icons).run();
}

}  // namespace artgen
