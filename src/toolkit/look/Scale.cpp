/*
 * Stores each window's display scale as a dynamic property on the window. A widget's scale is read
 * from its window or, failing that, from the windows of its parents, so a box takes the scale of
 * the window it opens over. Fonts are always scaled from a design font, which is saved on each
 * widget the first time it is scaled.
 */
#include "toolkit/look/Scale.h"

#include <QFont>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace toolkit {
namespace {

const char* const kScaleProperty = "zernitaScale";
const char* const kDesignFontProperty = "zernitaDesignFont";

void scaleFont(QWidget* widget, double scale)
{
    QVariant design = widget->property(kDesignFontProperty);
    if (!design.isValid()) {
        design = QVariant::fromValue(widget->font());
        widget->setProperty(kDesignFontProperty, design);
    }
    QFont font = design.value<QFont>();
    // A font sized in points is scaled in points. A font sized in pixels has no point size and is
    // scaled in rounded pixels, e.g. 13 px at 1.5 becomes 20.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(int(std::lround(font.pixelSize() * scale)));
    widget->setFont(font);
}

}  // namespace

double scaleOf(const QWidget* widget)
{
    for (const QWidget* w = widget ? widget->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        const QVariant scale = w->property(kScaleProperty);
        if (scale.isValid())
            return scale.toDouble();
    }
    return 1.0;
}

void setWindowScale(QWidget* window, double scale)
{
    window->setProperty(kScaleProperty, scale);
}

int scaled(int designPixels, const QWidget* widget)
{
    return int(std::lround(designPixels * scaleOf(widget)));
}

QSize scaled(QSize designSize, const QWidget* widget)
{
    return QSize(scaled(designSize.width(), widget), scaled(designSize.height(), widget));
}

QMargins scaledMargins(int across, int down, const QWidget* widget)
{
    const int x = scaled(across, widget);
    const int y = scaled(down, widget);
    return QMargins(x, y, x, y);
}

void scaleFonts(QWidget* window, double scale)
{
    // Every widget, not only those with a font of their own: once a style
    // sheet has polished a widget, it keeps the size it had and no longer
    // follows its window's font.
    scaleFont(window, scale);
    for (QWidget* child : window->findChildren<QWidget*>())
        if (!child->isWindow())
            scaleFont(child, scale);
}

}  // namespace toolkit
