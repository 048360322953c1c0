#pragma once
// An emoji placed in a scene: where, how big, turned, mirrored, and its
// halo, shadow and tint.

#include <QColor>
#include <QPointF>

class QPainter;
class QSvgRenderer;

namespace artgen {

struct IconPlacement {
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

void paintIcon(QPainter& p, QSvgRenderer& icon, const IconPlacement& pl);

}  // namespace artgen
