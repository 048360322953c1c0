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

}  // namespace toolkit
