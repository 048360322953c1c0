#pragma once
// The program's icon for menus, docks and window title bars: the crocodile of
// the song's story, as the title picture shows it, on a patch of sky and lawn.

#include <QByteArray>

namespace artgen {

// The sizes in pixels that desktops look for beside the scalable icon.
constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The scalable icon, built around the hero's own drawing (a standalone SVG
// document of the emoji set). Throws ContentError when that is not one.
QByteArray drawAppIconSvg(const QByteArray& heroDocument);

// The icon rendered at side × side pixels, as a PNG file.
QByteArray appIconPng(const QByteArray& svg, int side);

}  // namespace artgen
