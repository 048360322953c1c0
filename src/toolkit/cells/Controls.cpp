/*
 * Turns the cells' mouse events into signals carrying the cell's index and hands their drag events
 * to the DragArray that set them up. Each cell also paints the mark of a held piece and the
 * keyboard focus ring over its content. Image cells and text boxes draw their content first and
 * these marks last. The push button draws its own wrapped caption. The free functions keep the
 * ring tied to the window's keyboard-focus attribute, so a mouse press hides it.
 */
#include "toolkit/cells/Controls.h"

#include "toolkit/cells/CellAccessible.h"
#include "toolkit/cells/DragDrop.h"
#include "toolkit/look/Scale.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace toolkit {

Cell::Cell(int index, QWidget* parent) : QFrame(parent), index_(index)
{
    // Tracking is on so that mouseMoved is sent even while no button is down.
    setMouseTracking(true);
    installCellAccessibility();
}

void Cell::setHeld(bool held)
{
    // Setting the same state again causes no repaint and no NameChanged for a screen reader.
    if (held_ == held)
        return;
    held_ = held;
    update();
    contentChanged();
}

QString Cell::description() const
{
    // The description is asked for each time. Without a describe function the name is empty, so a
    // held cell then says only the held mark.
    const QString name = describe_ ? describe_() : QString();
    return held_ ? QStringLiteral("%1, взят").arg(name) : name;
}

void Cell::contentChanged()
{
    // NameChanged makes a screen reader read the cell's name anew.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void Cell::paintCursorMarks(QPainter& painter) const
{
    if (held_) {
        // The piece in hand fades and is ringed with dashes, so the child sees
        // which one will move.
        painter.fillRect(rect(), QColor(255, 255, 255, 120));
        // The pen is 2 design pixels wide. The right and bottom insets take one pixel more because
        // a drawn rectangle reaches one pixel past its width and height: on a 100×100 cell at
        // scale 1 the dashes run from (6,6) to (93,93).
        QPen dashes(QColor(20, 20, 20), scaled(2, this), Qt::DashLine);
        painter.setPen(dashes);
        painter.setBrush(Qt::NoBrush);
        const int inset = scaled(6, this);
        painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
    }
    if (showsFocusRing(this))
        paintFocusRing(painter, rect(), scaleOf(this));
}

DragArray* Cell::dragArray() const
{
    return dragArray_.data();
}

void Cell::setDragArray(DragArray* array)
{
    dragArray_ = array;
    // Drops are taken only while an array is set; passing nullptr turns them off.
    setAcceptDrops(array != nullptr);
}

void Cell::mousePressEvent(QMouseEvent* event)
{
    // The press is remembered so that the release counts as a click only when it began on this
    // cell.
    pressed_ = true;
    emit mouseDown(index_, event->button());
}

void Cell::mouseMoveEvent(QMouseEvent* event)
{
    // The move belongs to this cell. Left unaccepted it would travel on to the
    // window, which would take it for a move over its background as well.
    event->accept();
    emit mouseMoved(index_);
}

void Cell::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs a press here and a release inside the rect. A release outside, or one after
    // forgetPress, only clears the press.
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (!click)
        return;
    // clicked goes out for any button, tapped only for the left one.
    emit clicked(index_);
    if (event->button() == Qt::LeftButton)
        emit tapped(index_);
}

void Cell::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The pointer picture is remade for the new scale, but only when a custom pointer is already
    // set and an icon exists.
    if (hasCustomPointer() && !mouseIcon_.isNull())
        setMousePointerCustom();
}

void Cell::dragEnterEvent(QDragEnterEvent* event)
{
    // Without an array the event is ignored, so the cell never takes part in a drag.
    if (dragArray_)
        dragArray_->dragEnter(this, event);
    else
        event->ignore();
}

void Cell::dragMoveEvent(QDragMoveEvent* event)
{
    if (dragArray_)
        dragArray_->dragMove(this, event);
    else
        event->ignore();
}

void Cell::dropEvent(QDropEvent* event)
{
    if (dragArray_)
        dragArray_->dropOn(this, event);
    else
        event->ignore();
}

ImageCell::ImageCell(int index, QWidget* parent) : Cell(index, parent)
{
    // An unstretched picture may not fill the cell, so the background beneath it must still be
    // painted.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ImageCell::setPicture(const Artwork& picture)
{
    picture_ = picture;
    update();
    contentChanged();
}

void ImageCell::setStretch(bool stretch)
{
    stretch_ = stretch;
    update();
}

void ImageCell::setBorder(bool border)
{
    setFrameStyle(border ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    fitBorder();
}

// The single line grows with the window, a pixel at the least.
void ImageCell::fitBorder()
{
    // A scale below one could round the line to zero pixels; the max keeps it one wide. A cell
    // without a border keeps its line width.
    if (frameStyle() != QFrame::NoFrame)
        setLineWidth(std::max(1, scaled(1, this)));
}

void ImageCell::resizeEvent(QResizeEvent* event)
{
    // The line width is fitted before the base handler, so the border follows the new scale.
    fitBorder();
    Cell::resizeEvent(event);
}

void ImageCell::paintEvent(QPaintEvent* event)
{
    if (!picture_.isNull()) {
        QPainter painter(this);
        const QRect inside = contentsRect();
        // The clip keeps an unstretched picture larger than the cell from drawing over the frame.
        painter.setClipRect(inside);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // With stretch off the picture takes its design size times the window's scale, at the top
        // left: 32×32 at scale 2 fills 64×64.
        const QRect target = stretch_ ? inside : QRect(inside.topLeft(), scaled(picture_.size(), this));
        painter.drawPixmap(target, picture_.forArea(target.size(), devicePixelRatioF()));
    }
    // The frame is drawn after the picture, so the border stays on top of it.
    QFrame::paintEvent(event);
    // A second painter is opened only when there is a mark to draw.
    if (isHeld() || showsFocusRing(this)) {
        QPainter painter(this);
        paintCursorMarks(painter);
    }
}

TextBox::TextBox(int index, QWidget* parent) : Cell(index, parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void TextBox::setText(const QString& text)
{
    text_ = text;
    // A new text starts the sing-along from nothing.
    sung_ = {};
    update();
    contentChanged();
}

void TextBox::setSung(const SungText& sung)
{
    // An unchanged state skips the repaint. The sung state only repaints and sends no NameChanged.
    if (sung == sung_)
        return;
    sung_ = sung;
    update();
}

void TextBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    paintSungText(painter, contentsRect().marginsRemoved(scaledMargins(4, 2, this)), text_, sung_,
                  palette().color(QPalette::Text));
    // Called unconditionally: it draws nothing when the cell is neither held nor focused.
    paintCursorMarks(painter);
}

Button::Button(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void Button::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The caption is taken out so the style draws only the button face. The caption is then drawn
    // wrapped over it.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect().marginsRemoved(scaledMargins(4, 2, this)), Qt::AlignCenter | Qt::TextWordWrap, caption);
    if (showsFocusRing(this))
        paintFocusRing(painter, rect().marginsRemoved(scaledMargins(2, 2, this)), scaleOf(this));
}

void Button::mousePressEvent(QMouseEvent* event)
{
    // A mouse press switches the window's focus ring off until the keys move the focus again.
    setKeyboardFocusShown(this, false);
    QPushButton::mousePressEvent(event);
}

void Button::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter click at once; every other key, Space included, keeps its usual handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

bool showsFocusRing(const QWidget* widget)
{
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void setKeyboardFocusShown(QWidget* widget, bool shown)
{
    QWidget* window = widget->window();
    // An unchanged state does nothing. Otherwise the focus widget repaints so that its ring
    // appears or goes.
    if (window->testAttribute(Qt::WA_KeyboardFocusChange) == shown)
        return;
    window->setAttribute(Qt::WA_KeyboardFocusChange, shown);
    if (QWidget* focus = window->focusWidget())
        focus->update();
}

void paintFocusRing(QPainter& painter, const QRect& rect, double scale)
{
    // Near-black and white are 21:1 apart, so on any colour at least one of
    // the two rings differs from it by 3:1 or more.
    const auto at = [scale](int designPixels) { return std::max(1, int(std::lround(designPixels * scale))); };
    // save and restore hand the caller's painter back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(16, 16, 16), at(3)));
    painter.drawRect(rect.adjusted(at(1), at(1), -at(2), -at(2)));
    painter.setPen(QPen(Qt::white, at(2)));
    painter.drawRect(rect.adjusted(at(3), at(3), -at(4), -at(4)));
    painter.restore();
}

}  // namespace toolkit
