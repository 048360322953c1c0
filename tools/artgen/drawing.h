#pragma once
// Small shapes and colour helpers that the scenes, their textures and the
// cup share.

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

namespace artgen {

class Rng;

QColor withAlpha(QColor c, double alpha);

// The colour a shade lighter or darker, by up to `amount` per cent either way.
QColor jitter(Rng& rng, const QColor& c, int amount);

// A smooth curve through all the points (Catmull-Rom turned into cubics).
QPainterPath smoothPath(const QList<QPointF>& pts);

// A cloud: a flat-bottomed bar with a few round puffs on top, each cloud
// shaped a little differently.
QPainterPath cloudPath(QPointF c, double w, Rng& rng);

// A leaf from the origin along +x: `len` long, `width` at its widest.
QPainterPath leafPath(double len, double width);

// A star of `points` points around c: outer radius r, inner radius r × inner.
QPainterPath starPath(QPointF c, double r, int points, double inner);

// Stratified placement: one point per grid cell, jittered, so that what is
// scattered covers its area evenly and every puzzle piece gets some of it.
// With a region, a point must fall inside it; a cell that misses eight
// times stays empty.
QList<QPointF> spread(Rng& rng, const QRectF& area, int count, const QPainterPath* region);

}  // namespace artgen
