#include "toolkit/look/Style.h"

#include "toolkit/look/Scale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QLayout>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <utility>

namespace toolkit {
namespace {

// Lengths in design pixels, each multiplied by scale.
QString styleSheet(double scale)
{
    const auto at = [scale](int designPixels) {
        return QString::number(std::max(1L, std::lround(designPixels * scale))) + QStringLiteral("px");
    };
    return QStringLiteral(R"(
        QGroupBox {
            background-color: rgba(255, 253, 240, 215);
            border: %1 solid rgba(120, 100, 60, 150);
            border-radius: %2;
            margin-top: 0px;
        }
        QGroupBox[captioned="true"] { padding-top: %3; }
        QGroupBox::title {
            subcontrol-origin: padding;
            subcontrol-position: top left;
            left: %4; top: %1;
            color: #5a3d12;
            font-weight: bold;
        }
        QLabel { color: #3b2a10; background: transparent; }
        QPushButton {
            background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff6d6, stop:1 #f3d98c);
            border: %1 solid #b48a3c;
            border-radius: %2;
            color: #3b2a10;
            padding: %5 %6;
        }
        QPushButton:hover { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fffbe8, stop:1 #ffe49a); }
        QPushButton:pressed { background-color: #e9c96e; }
    )")
        .arg(at(1), at(6), at(14), at(8), at(2), at(4));
}

const char* const kLookScale = "zernitaLookScale";

}  // namespace

void applyStyle(QApplication& app)
{
    // Without Andika the font matcher falls back to the system's sans serif.
    QFont font(QStringLiteral("Andika"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8);
    app.setFont(font);
    app.setStyleSheet(styleSheet(1.0));
}

void scaleLook(QWidget* window, double scale)
{
    // A window at the design's size that was never scaled keeps the
    // application's look untouched.
    const double before = window->property(kLookScale).isValid() ? window->property(kLookScale).toDouble() : 1.0;
    if (before == scale)
        return;
    window->setProperty(kLookScale, scale);
    window->setStyleSheet(scale == 1.0 ? QString() : styleSheet(scale));
    scaleFonts(window, scale);
}

double scaleBox(QWidget* box)
{
    double scale = scaleOf(box->parentWidget());
    if (scale == 1.0)
        return scale;
    if (const QScreen* screen = box->screen()) {
        // Qt opens a window at two thirds of the screen at the most; a box
        // that needed more would be squeezed until its texts overlap.
        const QSize room = screen->availableGeometry().size() * 0.62;
        const QSize design = box->sizeHint();
        if (!design.isEmpty())
            scale = std::max(
                1.0, std::min({scale, double(room.width()) / design.width(), double(room.height()) / design.height()}));
    }
    setWindowScale(box, scale);
    const auto grow = [scale](QSize size) { return (QSizeF(size) * scale).toSize(); };
    // A named list: `findChildren() << box` would hand the loop a reference
    // into a temporary that is gone before the first turn.
    QList<QWidget*> widgets = box->findChildren<QWidget*>();
    widgets.append(box);
    for (QWidget* widget : std::as_const(widgets)) {
        if (widget->minimumSize() != QSize(0, 0))
            widget->setMinimumSize(grow(widget->minimumSize()));
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->icon().isNull())
            button->setIconSize(grow(button->iconSize()));
    }
    scaleLook(box, scale);
    // The new fonts need new room; the size from before would squeeze them.
    if (QLayout* layout = box->layout())
        layout->activate();
    box->adjustSize();
    return scale;
}

}  // namespace toolkit
