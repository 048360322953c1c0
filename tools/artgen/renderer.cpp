/*
 * Turns a scene's list of drawing commands into a picture by running them in order on one painter.
 * The output is an image of size × scale device pixels with the device pixel ratio set, so every
 * command works in the scene's own units at any scale. Each command name is mapped to a handler
 * method, and each handler reads its arguments from a CommandArgs. Handlers share a random
 * generator, which starts from 1 and can be reseeded by "seed", so every random draw depends on
 * all the commands before it. Handlers also share a table of named shapes, which later texture and
 * scatter commands use to clip and place their marks, and a cache of icon renderers.
 */
#include "renderer.h"

#include "commandargs.h"
#include "drawing.h"
#include "iconpaint.h"
#include "iconset.h"
#include "rng.h"
#include "scene.h"
#include "textures.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace artgen {

namespace {

// Used for one scene only. The painter_ pointer is valid only while run() is executing.
class Renderer {
public:
    Renderer(const Scene& scene, QSize size, const IconLibrary& icons, int scale)
        : scene_(scene),
          size_(size),
          scale_(scale),
          icons_(icons),
          rng_(1),
          image_(size * scale, QImage::Format_ARGB32_Premultiplied)
    {
        // The painter takes the ratio as its scale: every command keeps to
        // the scene's own coordinates.
        image_.setDevicePixelRatio(scale);
        // Starts from opaque white, so areas that no command paints come out white.
        image_.fill(Qt::white);
    }

    QImage run()
    {
        QPainter p(&image_);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        painter_ = &p;
        for (const SceneCommand& cmd : scene_.commands) {
            CommandArgs a(scene_, cmd);
            dispatch(cmd.name, a);
            // Called after each handler returns, once the handler has read its arguments.
            a.finish();
        }
        p.end();
        // Drops the alpha channel: the result is opaque.
        return image_.convertToFormat(QImage::Format_RGB32);
    }

private:
    using Command = void (Renderer::*)(CommandArgs&);

    QRectF canvas() const { return QRectF(QPointF(0, 0), QSizeF(size_)); }

    void dispatch(const QString& name, CommandArgs& a)
    {
        // Built once and shared by all renderers. Commands run in the scene's order, so later ones
        // paint over earlier ones.
        static const std::map<QString, Command> commands = {
            {QStringLiteral("seed"), &Renderer::seed},     {QStringLiteral("sky"), &Renderer::sky},
            {QStringLiteral("band"), &Renderer::band},     {QStringLiteral("hill"), &Renderer::hill},
            {QStringLiteral("poly"), &Renderer::poly},     {QStringLiteral("ellipse"), &Renderer::ellipse},
            {QStringLiteral("cloud"), &Renderer::cloud},   {QStringLiteral("clouds"), &Renderer::clouds},
            {QStringLiteral("rays"), &Renderer::rays},     {QStringLiteral("texture"), &Renderer::texture},
            {QStringLiteral("icon"), &Renderer::icon},     {QStringLiteral("scatter"), &Renderer::scatter},
            {QStringLiteral("stroke"), &Renderer::stroke}, {QStringLiteral("leaf"), &Renderer::leaf},
            {QStringLiteral("fence"), &Renderer::fence},   {QStringLiteral("bunting"), &Renderer::bunting},
        };
        const auto it = commands.find(name);
        // The lookup result is dereferenced on the next line, so it relies on fail() not
        // returning.
        if (it == commands.end())
            a.fail(QStringLiteral("unknown command"));
        (this->*(it->second))(a);
    }

    // Shapes may be named so that textures and scatters can stay inside them.
    void remember(CommandArgs& a, const QPainterPath& path)
    {
        // A later shape given the same name replaces the earlier one, because QHash::insert
        // overwrites.
        const QString name = a.text(QStringLiteral("name"));
        if (!name.isEmpty())
            regions_.insert(name, path);
    }

    // The area a texture or scatter covers: a named shape (cut to area= if
    // given) or the area= rectangle. Returns the shape, if any.
    const QPainterPath* regionOf(CommandArgs& a, QRectF* area)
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

    void fillGradient(CommandArgs& a, const QPainterPath& path, const QString& topKey, const QString& bottomKey)
    {
        const QColor top = a.color(topKey);
        // If no bottom colour is given, the bottom takes the top colour and the fill is flat. A
        // mid colour is placed at midat, which defaults to halfway.
        const QColor bottom = a.color(bottomKey, top);
        const QRectF r = path.boundingRect();
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top);
        if (a.has(QStringLiteral("mid")))
            g.setColorAt(a.number(QStringLiteral("midat"), 0.5), a.color(QStringLiteral("mid")));
        g.setColorAt(1, bottom);
        painter_->fillPath(path, g);
    }

    // Reseeds the generator shared by every later random draw: clouds, spreads, texture marks,
    // scatter sizes and picket heights.
    void seed(CommandArgs& a) { rng_ = Rng(quint64(a.number())); }

    void sky(CommandArgs& a)
    {
        QPainterPath path;
        path.addRect(canvas());
        fillGradient(a, path, QStringLiteral("top"), QStringLiteral("bottom"));
        // A glow around the sun makes the sky change across a row as well as
        // down it, so no two squares of plain sky are the same.
        if (a.has(QStringLiteral("glow"))) {
            const QRectF g = a.rect(QStringLiteral("glow"), {});
            // The glow rectangle is used only for its top-left corner, which becomes the centre,
            // and its width, which becomes the radius. The colour fades from glowalpha there to
            // transparent at the rim.
            QRadialGradient radial(g.topLeft(), g.width());
            const QColor c = a.color(QStringLiteral("glowcolor"), QColor(255, 250, 220));
            radial.setColorAt(0, withAlpha(c, a.number(QStringLiteral("glowalpha"), 0.9)));
            radial.setColorAt(1, withAlpha(c, 0));
            painter_->fillRect(canvas(), radial);
        }
    }

    void band(CommandArgs& a)
    {
        const double y = a.number();
        const double h = a.number();
        QPainterPath path;
        path.addRect(QRectF(0, y, size_.width(), h));
        fillGradient(a, path, QStringLiteral("top"), QStringLiteral("bottom"));
        remember(a, path);
    }

    void hill(CommandArgs& a)
    {
        const double y = a.number();
        const double amp = a.number(QStringLiteral("amp"), 10);
        const double waves = a.number(QStringLiteral("waves"), 1);
        const double phase = a.number(QStringLiteral("phase"), 0);
        const double w = size_.width();
        // A vertex every two device pixels, at any scale.
        const double step = 2.0 / scale_;
        QPainterPath top;
        for (double x = -2; x <= w + 2; x += step) {
            // waves counts full sine periods across the width, and phase is in radians.
            const QPointF p(x, y + amp * std::sin(2 * M_PI * waves * x / w + phase));
            // Only the first sample, x = −2, starts the path. The curve runs 2 units past each
            // side and the fill 2 units below the bottom, so no antialiased edge shows inside the
            // frame.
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
        // The edge pen is applied only to the wavy top line, not to the sides or bottom of the
        // fill.
        if (a.has(QStringLiteral("edge")))
            painter_->strokePath(top, QPen(a.color(QStringLiteral("edge")), a.number(QStringLiteral("edgewidth"), 3),
                                           Qt::SolidLine, Qt::RoundCap));
        remember(a, path);
    }

    void poly(CommandArgs& a)
    {
        const bool smooth = a.flag(QStringLiteral("smooth"));
        const QList<QPointF> pts = a.points();
        if (pts.size() < 3)
            a.fail(QStringLiteral("a polygon needs three points"));
        // Repeats the first point at the end so the smooth curve returns to where it started. If
        // smoothPath gives an empty path, the plain polygon is used instead.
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

    void ellipse(CommandArgs& a)
    {
        const double x = a.number(), y = a.number(), w = a.number(), h = a.number();
        QPainterPath path;
        // w and h are full widths, so the radii are half of each. The ellipse is built at the
        // origin so the rotation turns it about its own centre before it is moved to (x, y).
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
        // The named shape is the rotated outline. The alpha is not part of it.
        remember(a, path);
    }

    void paintCloud(QPointF c, double w, double alpha)
    {
        // cloudPath draws on rng_, so each cloud also advances the shared generator.
        const QPainterPath path = cloudPath(c, w, rng_);
        painter_->save();
        painter_->setOpacity(alpha);
        // The gradient runs from 0.4·w above the centre to 0.12·w below it. For w = 80 it goes
        // from y − 32 to y + 9.6, and the lower edge is shaded blue-grey.
        QLinearGradient g(0, c.y() - w * 0.4, 0, c.y() + w * 0.12);
        g.setColorAt(0, QColor(255, 255, 255));
        g.setColorAt(0.7, QColor(250, 252, 255));
        g.setColorAt(1, QColor(214, 228, 244));
        painter_->fillPath(path, g);
        painter_->restore();
    }

    void cloud(CommandArgs& a)
    {
        const double x = a.number(), y = a.number(), w = a.number();
        paintCloud(QPointF(x, y), w, a.number(QStringLiteral("alpha"), 0.95));
    }

    void clouds(CommandArgs& a)
    {
        const QRectF area = a.rect(QStringLiteral("area"), canvas());
        const int count = int(a.requiredNumber(QStringLiteral("count")));
        const auto size = a.range(QStringLiteral("size"), 50, 90);
        const double alpha = a.number(QStringLiteral("alpha"), 0.95);
        for (const QPointF& p : spread(rng_, area, count, nullptr))
            paintCloud(p, rng_.range(size.first, size.second), alpha);
    }

    // Soft light beams fanning out from a point, for sunrises and glows.
    void rays(CommandArgs& a)
    {
        const double x = a.number(), y = a.number(), r = a.number();
        const int count = int(a.number(QStringLiteral("count"), 12));
        const QColor c = withAlpha(a.color(QStringLiteral("color")), a.number(QStringLiteral("alpha"), 0.3));
        const double turn = a.number(QStringLiteral("turn"), 0);
        for (int i = 0; i < count; ++i) {
            // turn is in degrees and added to each beam's direction, in radians.
            const double a0 = qDegreesToRadians(turn) + 2 * M_PI * i / count;
            // Each beam spans 2·half = 0.9π/count, which is 45% of its 2π/count slot. With 12
            // beams, each 30° slot holds a 13.5° beam.
            const double half = M_PI / count * 0.45;
            QPainterPath beam;
            beam.moveTo(x, y);
            beam.lineTo(x + r * std::cos(a0 - half), y + r * std::sin(a0 - half));
            beam.lineTo(x + r * std::cos(a0 + half), y + r * std::sin(a0 + half));
            beam.closeSubpath();
            painter_->fillPath(beam, c);
        }
    }

    void texture(CommandArgs& a)
    {
        const Texture& kind = readTexture(a);
        QRectF area;
        const QPainterPath* region = regionOf(a, &area);
        const int count = int(a.number(QStringLiteral("count"), 40));
        const auto size = a.range(QStringLiteral("size"), 6, 12);
        const double alpha = a.number(QStringLiteral("alpha"), 1);
        TextureBrush brush{*painter_, rng_, a.colors(QStringLiteral("color"), {QColor(255, 255, 255)}),
                           int(a.number(QStringLiteral("vary"), 12))};

        QPainter& p = *painter_;
        p.save();
        p.setOpacity(alpha);
        // The clip keeps marks that overlap the shape's edge from spilling past it. save/restore
        // removes the clip and the opacity afterwards.
        if (region)
            p.setClipPath(*region);
        // A pattern texture covers the whole area once, using the lower size (at least 2) as its
        // scale, and ignores count. Other textures place count separate marks, each at a random
        // size within the size range.
        if (kind.pattern) {
            kind.pattern(brush, area, std::max(2.0, size.first));
        } else {
            for (const QPointF& pt : spread(rng_, area, count, region))
                kind.mark(brush, pt, rng_.range(size.first, size.second));
        }
        p.restore();
    }

    QSvgRenderer& iconRenderer(CommandArgs& a, const QString& name)
    {
        // Each icon's document is parsed once per renderer. The map owns the renderers through
        // unique_ptr, and its nodes never move, so the reference returned stays valid while the
        // Renderer exists.
        auto it = renderers_.find(name);
        if (it != renderers_.end())
            return *it->second;
        const QByteArray* doc = icons_.document(name);
        if (!doc)
            a.fail(QStringLiteral("the icon set has no '%1'").arg(name));
        auto r = std::make_unique<QSvgRenderer>(*doc);
        if (!r->isValid())
            a.fail(QStringLiteral("icon '%1' does not render").arg(name));
        QSvgRenderer& made = *r;
        renderers_.emplace(name, std::move(r));
        return made;
    }

    void readLook(CommandArgs& a, IconPlacement& pl, bool rotation = true)
    {
        if (rotation)
            pl.rot = a.number(QStringLiteral("rot"), 0);
        pl.alpha = a.number(QStringLiteral("alpha"), 1);
        pl.halo = a.number(QStringLiteral("halo"), 0);
        pl.haloColor = a.color(QStringLiteral("halocolor"), QColor(255, 255, 255));
        pl.tint = a.color(QStringLiteral("tint"), QColor(255, 255, 255));
        // Giving a tint colour alone applies it at half strength. Without tint=, the amount
        // defaults to 0, so the white default has no effect.
        pl.tintAmount = a.number(QStringLiteral("tintamount"), a.has(QStringLiteral("tint")) ? 0.5 : 0);
        pl.shadow = a.flag(QStringLiteral("shadow"));
        pl.flip = a.flag(QStringLiteral("flip"));
    }

    void icon(CommandArgs& a)
    {
        const QString name = a.word();
        IconPlacement pl;
        readLook(a, pl);
        pl.centre.setX(a.number());
        pl.centre.setY(a.number());
        pl.size = a.number();
        paintIcon(*painter_, iconRenderer(a, name), pl);
    }

    void scatter(CommandArgs& a)
    {
        const QString name = a.word();
        QRectF area;
        const QPainterPath* region = regionOf(a, &area);
        const int count = int(a.requiredNumber(QStringLiteral("count")));
        const auto size = a.range(QStringLiteral("size"), 16, 32);
        const auto rot = a.range(QStringLiteral("rot"), 0, 0);
        IconPlacement base;
        // Rotation is skipped here because scatter reads rot= as a range below.
        readLook(a, base, false);
        const bool anyFlip = a.flag(QStringLiteral("flipany"));
        QSvgRenderer& r = iconRenderer(a, name);
        for (const QPointF& pt : spread(rng_, area, count, region)) {
            IconPlacement pl = base;
            pl.centre = pt;
            pl.size = rng_.range(size.first, size.second);
            // Each icon gets a new random size and rotation from the ranges, so the icons in one
            // scatter differ from each other.
            pl.rot = base.rot + rng_.range(rot.first, rot.second);
            // With flipany, each icon flips on its own with a 50% chance. Otherwise all of them
            // share the flip= flag.
            pl.flip = anyFlip ? rng_.chance(0.5) : base.flip;
            paintIcon(*painter_, r, pl);
        }
    }

    void stroke(CommandArgs& a)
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
            // Qt measures dash patterns in pen widths. A near-zero dash with round caps draws a
            // round dot, and dots come 2.2 widths apart.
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
                // Each segment takes the width at its start. pointAtPercent is measured along the
                // curve's length, so the segments are equal in length. With w = 6 and tip = 2,
                // segment 20 is 6 − 4 × 0.5 = 4 wide.
                painter_->strokePath(seg, QPen(c, w + (tip - w) * t0, Qt::SolidLine, Qt::RoundCap));
            }
        }
    }

    void leaf(CommandArgs& a)
    {
        const double x = a.number(), y = a.number();
        const double len = a.requiredNumber(QStringLiteral("len"));
        const double width = a.number(QStringLiteral("width"), len * 0.3);
        const double angle = a.number(QStringLiteral("angle"), 0);
        const QColor c = a.color(QStringLiteral("color"), QColor(80, 170, 60));
        QPainter& p = *painter_;
        p.save();
        // The leaf is drawn in local coordinates along the +x axis from its base at the origin,
        // then moved to (x, y) and turned by angle degrees.
        p.translate(x, y);
        p.rotate(angle);
        const QPainterPath blade = leafPath(len, width);
        // The gradient runs across the blade, lighter on the −y side and darker on the +y side.
        // The rib has a width of at least 1 and stops at 92% of the length.
        QLinearGradient g(0, -width, 0, width);
        g.setColorAt(0, c.lighter(125));
        g.setColorAt(1, c.darker(115));
        p.fillPath(blade, g);
        QPainterPath rib;
        rib.moveTo(0, 0);
        rib.quadTo(len * 0.5, -width * 0.08, len * 0.92, 0);
        p.strokePath(rib, QPen(c.darker(135), std::max(1.0, width * 0.08), Qt::SolidLine, Qt::RoundCap));
        p.restore();
    }

    // A garden picket fence across the picture, its foot at y.
    void fence(CommandArgs& a)
    {
        const double y = a.number(), h = a.number();
        const QColor c = a.color(QStringLiteral("color"), QColor(250, 244, 230));
        const double step = a.number(QStringLiteral("step"), 22);
        // area= defaults to the full width from y − h down to the foot y.
        const QRectF span = a.rect(QStringLiteral("area"), QRectF(0, y - h, size_.width(), h));
        QPainter& p = *painter_;
        const QPen edge(c.darker(160), 1.5);
        // The two rails sit 75% and 30% of the height above the foot, each 12% of h deep. They are
        // drawn before the pickets, so the pickets cover them.
        for (const double railY : {y - h * 0.75, y - h * 0.3}) {
            const QRectF rail(span.left(), railY, span.width(), h * 0.12);
            p.fillRect(rail, c.darker(108));
            p.setPen(edge);
            p.setBrush(Qt::NoBrush);
            p.drawRect(rail);
        }
        for (double x = span.left() + 4; x < span.right() - 4; x += step) {
            // Each picket is 55% of the step wide and has a pointed top, with a random ±2 height
            // and its own slightly jittered colour.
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
    void bunting(CommandArgs& a)
    {
        const QList<QPointF> ends = a.points();
        if (ends.size() != 2)
            a.fail(QStringLiteral("bunting hangs between two points"));
        const double sag = a.number(QStringLiteral("sag"), 20);
        const double flag = a.number(QStringLiteral("size"), 18);
        const QList<QColor> colours = a.colors(QStringLiteral("color"), {QColor(230, 70, 60), QColor(250, 200, 40),
                                                                         QColor(60, 160, 220), QColor(90, 190, 90)});
        const QPointF p0 = ends.at(0), p2 = ends.at(1);
        // A quadratic curve passes halfway between its chord midpoint and its control point, so
        // placing the control point 2·sag down makes the rope sag by sag at its middle.
        const QPointF p1 = (p0 + p2) / 2 + QPointF(0, 2 * sag);
        QPainterPath rope;
        rope.moveTo(p0);
        rope.quadTo(p1, p2);
        QPainter& p = *painter_;
        p.strokePath(rope, QPen(QColor(110, 80, 60), 1.6));
        // With a rope 230 long and flags of 18, 230 / 20.7 gives 11 flags. There are never fewer
        // than 2.
        const int count = std::max(2, int(rope.length() / (flag * 1.15)));
        for (int i = 0; i < count; ++i) {
            // Each flag uses 10% to 90% of its share of the rope's length, which leaves small gaps
            // between flags. Its tip hangs flag units below the middle of its top edge.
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
    int scale_;
    const IconLibrary& icons_;
    Rng rng_;
    QImage image_;
    QPainter* painter_ = nullptr;
    // Persists across commands, so a shape must be named before a texture or scatter refers to it.
    QHash<QString, QPainterPath> regions_;
    std::map<QString, std::unique_ptr<QSvgRenderer>> renderers_;
};

}  // namespace

QImage renderScene(const Scene& scene, QSize size, const IconLibrary& icons, int scale)
{
    // A new Renderer for each call, so each scene starts from seed 1 with no named shapes.
    return Renderer(scene, size, icons, scale).run();
}

}  // namespace artgen
