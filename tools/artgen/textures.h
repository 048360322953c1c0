#pragma once
// The textures a scene lays over an area: a pattern that fills it (planks,
// stripes), or small marks sprinkled evenly across it (grass, stars …).

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace artgen {

class CommandArgs;
class Rng;

// What a texture paints with: the scene's painter and random numbers, and
// the colours the scene gave it.
struct TextureBrush {
    QPainter& painter;
    Rng& rng;
    QList<QColor> palette;
    int vary = 0;  // per cent a mark's colour may stray from its palette colour

    // A palette colour chosen at random, shaded a little.
    QColor pick();
};

struct Texture {
    // Fills the whole area; the spacing is the scene's size.
    void (*pattern)(TextureBrush& brush, const QRectF& area, double step) = nullptr;
    // Paints one mark of the given size at a point of the area.
    void (*mark)(TextureBrush& brush, QPointF at, double size) = nullptr;
};

// Takes the texture's name from the command and returns the texture of that
// name; a name we do not have is the command's mistake.
const Texture& readTexture(CommandArgs& args);

}  // namespace artgen
