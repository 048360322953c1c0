/*
 * Paints the title screen's artwork and its button pictures from a painted scene image. The
 * buttons' placement comes from a fixed four-entry table, whose rectangles are in title pixels
 * derived from twips. drawTitle draws the multi-coloured name and a pale panel with a shadow for
 * each button. drawButton cuts the scene under one button to serve as its backdrop, draws a panel
 * in the requested look, and centres the lettering at the largest bold size that fits. Both entry
 * points share drawPanel, so the panels on the title and on the button pictures have the same
 * shape.
 */
#include "menu.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>

namespace artgen {

namespace {

// Positions are given in twips in the window's design: 15 to the pixel.
QRect fromTwips(int left, int top, int width, int height)
{
    // Integer division truncates, so the first button's (720, 3390, 6180, 720) becomes (48, 226,
    // 412, 48).
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

const std::array<MenuButton, kMenuButtons>& buttons()
{
    // Built once on first call and kept for the life of the program. labelSize is stored
    // separately from rect and can differ from it, for example 411 × 47 against 412 × 48.
    static const std::array<MenuButton, kMenuButtons> table = {{
        {fromTwips(720, 3390, 6180, 720), QStringLiteral("Выполнить задание"), QSize(411, 47)},
        {fromTwips(1560, 4245, 6225, 690), QStringLiteral("Собрать картинку"), QSize(414, 44)},
        {fromTwips(4290, 2400, 4125, 690), QStringLiteral("О программе"), QSize(274, 44)},
        {fromTwips(7185, 5280, 1590, 615), QStringLiteral("Выход"), QSize(106, 40)},
    }};
    return table;
}

QPainterPath textPath(const QString& text, const QFont& font, const QRectF& box)
{
    QPainterPath path;
    // The text is laid out with its baseline at y = 0, so its ink lies mostly above the origin
    // until the translate below moves it.
    path.addText(0, 0, font, text);
    path.setFillRule(Qt::WindingFill);
    path = path.simplified();
    const QRectF r = path.boundingRect();
    // Centre on the ink, not on the font's line box: Cyrillic capitals and
    // descenders would otherwise sit visibly low.
    path.translate(box.center() - r.center());
    return path;
}

QFont fittedFont(const QString& family, const QString& text, QSizeF room, double maxPixel)
{
    QFont font(family);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Steps down in half pixels, but int(px) truncates, so most whole sizes are tried twice: from
    // 30.8 the sizes are 30, 30, 29, 29 and so on. The loop stops at the first size whose ink box
    // fits. If none fits, the font keeps the last size tried, int(6.5) = 6.
    for (double px = maxPixel; px > 6; px -= 0.5) {
        font.setPixelSize(int(px));
        QPainterPath probe;
        probe.addText(0, 0, font, text);
        const QRectF r = probe.boundingRect();
        if (r.width() <= room.width() && r.height() <= room.height())
            break;
    }
    return font;
}

void drawPanel(QPainter& p, const QRectF& r, ButtonLook look)
{
    // Heights of 40 to 48 all give 18, the cap; the 0.45 factor only applies to panels lower than
    // 40.
    const double radius = std::min(r.height() * 0.45, 18.0);
    QPainterPath panel;
    // The 1.5 inset keeps the outline's 3-pixel Lit pen, which is centred on the path, inside r.
    panel.addRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (look == ButtonLook::Lit) {
        g.setColorAt(0, QColor(255, 236, 130));
        g.setColorAt(0.5, QColor(255, 196, 60));
        g.setColorAt(1, QColor(255, 150, 30));
        p.fillPath(panel, g);
        p.strokePath(panel, QPen(QColor(196, 70, 10), 3));
        // A bright rim inside, as if the panel glowed.
        QPainterPath inner;
        inner.addRoundedRect(r.adjusted(5, 5, -5, -5), radius - 3, radius - 3);
        p.strokePath(inner, QPen(QColor(255, 250, 210, 200), 1.5));
    } else {
        g.setColorAt(0, QColor(255, 253, 240));
        g.setColorAt(1, QColor(250, 236, 196));
        p.fillPath(panel, g);
        p.strokePath(panel, QPen(QColor(206, 170, 96), 2));
    }
}

}  // namespace

const MenuButton& menuButton(int index)
{
    // at() throws std::out_of_range for an index outside 0–3.
    return buttons().at(size_t(index));
}

QImage drawTitle(const QImage& scene, const QString& fontFamily)
{
    QImage image = scene.convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The name: big rounded letters, each its own colour, with a white rim
    // and a soft shadow so it reads on the sky.
    const QString name = QStringLiteral("Зернита");
    QFont font(fontFamily);
    font.setBold(true);
    font.setPixelSize(104);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath whole;
    whole.addText(0, 0, font, name);
    const QRectF box(90, 18, 420, 120);
    // The whole word is centred once, and each letter, laid out by its advance below, is moved by
    // this same shift, so the row stays centred as a unit.
    const QPointF shift = box.center() - whole.boundingRect().center();
    const QColor colours[] = {QColor(232, 72, 60),  QColor(255, 150, 20), QColor(245, 200, 20), QColor(70, 170, 60),
                              QColor(40, 150, 220), QColor(120, 90, 210), QColor(230, 80, 150)};
    QFontMetricsF metrics(font);
    double x = 0;
    for (int i = 0; i < name.size(); ++i) {
        QPainterPath letter;
        letter.addText(x, 0, font, name.at(i));
        // Glyph contours overlap (the stroke of «и» crosses its stems):
        // merge them, or the rim would be drawn inside the letter too.
        letter.setFillRule(Qt::WindingFill);
        letter = letter.simplified();
        x += metrics.horizontalAdvance(name.at(i));
        // A gentle bounce: the letters are not in a stiff line.
        letter.translate(shift + QPointF(0, (i % 2) ? 5 : -4));
        p.fillPath(letter.translated(3, 5), QColor(40, 60, 90, 70));
        p.strokePath(letter, QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.strokePath(letter, QPen(colours[i % 7].darker(150), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.fillPath(letter, colours[i % 7]);
    }

    for (int i = 0; i < kMenuButtons; ++i) {
        const QRectF r = menuButton(i).rect;
        QPainterPath shadow;
        // Uses the same radius rule as drawPanel, so the shadow has the panel's shape, offset by
        // (2, 3).
        shadow.addRoundedRect(r.translated(2, 3), std::min(r.height() * 0.45, 18.0), std::min(r.height() * 0.45, 18.0));
        p.fillPath(shadow, QColor(30, 60, 30, 60));
        drawPanel(p, r, ButtonLook::Normal);
    }
    return image;
}

QImage drawButton(const QImage& scene, int index, ButtonLook look, QSize size, const QString& fontFamily)
{
    const MenuButton& b = menuButton(index);
    const qreal scale = scene.devicePixelRatio();
    // Converts the button's rect to device pixels. At ratio 2, button 2's (286, 160, 275, 46) is
    // copied as 572 × 92 and then scaled to size × 2, for example 548 × 88.
    const QRect under(b.rect.topLeft() * scale, b.rect.size() * scale);
    QImage image = scene.copy(under)
                       .scaled(size * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(size));
    drawPanel(p, r, look);
    // For a 414 × 44 picture this gives a room of 374 × 27.28, with 20 kept clear at each end, and
    // a start size of 30.8.
    const QSizeF room(r.width() - 2 * std::min(r.height() * 0.5, 20.0), r.height() * 0.62);
    const QFont font = fittedFont(fontFamily, b.text, room, r.height() * 0.7);
    // Lit lettering is centred half a unit higher.
    const QPainterPath text = textPath(b.text, font, r.translated(0, look == ButtonLook::Lit ? -0.5 : 0));
    if (look == ButtonLook::Lit) {
        p.strokePath(text, QPen(QColor(150, 40, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.fillPath(text, QColor(255, 255, 245));
    } else {
        p.fillPath(text.translated(1, 1), QColor(255, 255, 255, 200));
        p.fillPath(text, QColor(40, 90, 40));
    }
    return image;
}

}  // namespace artgen
