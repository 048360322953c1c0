#pragma once
// Paints a scene's commands in order onto a canvas of the caller's size.

#include <QImage>
#include <QSize>

namespace artgen {

class IconLibrary;
struct Scene;

// The scene's coordinates span size; the picture has scale device pixels to
// each of them (its device pixel ratio), so the same scene drawn at scale 2
// is the same picture, twice as sharp, with the same random choices.
// Throws ContentError for a malformed command.
QImage renderScene(const Scene& scene, QSize size, const IconLibrary& icons, int scale = 1);

}  // namespace artgen
