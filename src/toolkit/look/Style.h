#pragma once

class QApplication;
class QWidget;

namespace toolkit {

// One look for every window: the friendly font, translucent frames over the
// painted backgrounds, rounded buttons.
void applyStyle(QApplication& app);

// The same look for a window shown larger than designed: its fonts, frames,
// paddings and corners grow with it.
void scaleLook(QWidget* window, double scale);

// A box built at its design size grows with the window under it, as far as
// the screen has room for it: its fonts, its minimum sizes and its buttons'
// pictures. Returns the scale it took.
double scaleBox(QWidget* box);

}  // namespace toolkit
