#pragma once

#include <QMargins>
#include <QSize>

class QFont;
class QWidget;

namespace toolkit {

// How much larger than designed a widget's window is shown: 1 in the design's
// own window, more at full screen. A box opened over a window takes that
// window's scale.
double scaleOf(const QWidget* widget);
void setWindowScale(QWidget* window, double scale);

// A picture enlarged this much or more is drawn from its double-size form.
constexpr double kTwiceFromEnlargement = 1.5;

// A length of the design, in the widget's pixels.
int scaled(int designPixels, const QWidget* widget);
QSize scaled(QSize designSize, const QWidget* widget);
// Margins of the design, across and down, in the widget's pixels.
QMargins scaledMargins(int across, int down, const QWidget* widget);

// Sets the fonts of a window and of every widget in it to their design sizes
// times scale. The design sizes are remembered the
// first time, so that scaling again never compounds.
void scaleFonts(QWidget* window, double scale);

}  // namespace toolkit
