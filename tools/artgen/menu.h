#pragma once
// The main menu: title artwork, the buttons' lettering pictures.

#include <QImage>
#include <QRect>
#include <QString>

namespace artgen {

struct MenuButton {
    QRect rect;       // where the button lies on the 600 × 400 title, in pixels
    QString text;     // its lettering
    QSize labelSize;  // the design-time lettering picture
};

// The four buttons, in the order of the window's button array.
const MenuButton& menuButton(int index);
constexpr int kMenuButtons = 4;

enum class ButtonLook { Label, Normal, Lit };

// The title scene may be drawn at any scale (its device pixel ratio); what
// is drawn on it follows that scale, in the title's own 600 × 400 units.

// The title artwork: the painted scene, the name and the pale panels that
// the buttons lie on.
QImage drawTitle(const QImage& scene, const QString& fontFamily);

// A button picture, size in the title's units. The scene under the button is
// its backdrop, so the rounded corners blend into the title.
QImage drawButton(const QImage& scene, int index, ButtonLook look, QSize size, const QString& fontFamily);

}  // namespace artgen
