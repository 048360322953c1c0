/*
 * Gives the whole application one font and one style sheet: Andika at 8 points, translucent
 * rounded group boxes, dark brown labels and gradient buttons. Call it once on the application,
 * before windows are shown, so every widget is polished with it.
 */
#include "toolkit/Style.h"

#include <QApplication>
#include <QFont>

namespace toolkit {

void applyStyle(QApplication& app)
{
    // Without Andika the font matcher falls back to the system's sans serif.
    QFont font(QStringLiteral("Andika"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8);
    app.setFont(font);
    // The captioned selector matches only group boxes whose dynamic property captioned is true. Qt
    // evaluates such selectors when a widget is polished, so the property must be set before the
    // box is shown, or the box must be polished again.
    app.setStyleSheet(QStringLiteral(R"(
        QGroupBox {
            background-color: rgba(255, 253, 240, 215);
            border: 1px solid rgba(120, 100, 60, 150);
            border-radius: 6px;
            margin-top: 0px;
        }
        QGroupBox[captioned="true"] { padding-top: 14px; }
        QGroupBox::title {
            subcontrol-origin: padding;
            subcontrol-position: top left;
            left: 8px; top: 1px;
            color: #5a3d12;
            font-weight: bold;
        }
        QLabel { color: #3b2a10; background: transparent; }
        QPushButton {
            background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff6d6, stop:1 #f3d98c);
            border: 1px solid #b48a3c;
            border-radius: 6px;
            color: #3b2a10;
            padding: 2px 4px;
        }
        QPushButton:hover { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fffbe8, stop:1 #ffe49a); }
        QPushButton:pressed { background-color: #e9c96e; }
    )"));
}

}  // namespace toolkit
