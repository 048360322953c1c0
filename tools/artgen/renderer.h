#pragma once
// Paints a scene's commands in order onto a canvas of the caller's size.

#include <QImage>
#include <QSize>

namespace artgen {

class IconLibrary;
struct Scene;

// Throws ContentError for a malformed command.
QImage renderScene(const Scene& scene, QSize size, const IconLibrary& icons);

}  // namespace artgen
