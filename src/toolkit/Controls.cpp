/*
 * Implements the toolkit's widgets. Cells report their mouse events with their index and pass drag
 * events on to their DragArray. Picture cells and text boxes paint their content and then the held
 * and focus marks on top. A button wraps its caption. Focus rings show only while the window
 * carries Qt's WA_KeyboardFocusChange attribute, which a mouse press on a Button clears. A change
 * in what a cell shows is announced to accessibility as a name change, so a screen reader reads
 * the cell's description again.
 */
#include "toolkit/Controls.h"

#include "toolkit/CellAccessible.h"
#include "toolkit/DragDrop.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace toolkit {

Cell::Cell(int index, QWidget* parent) : QFrame(parent), index_(index)
{
    // Tracking lets mouseMoved fire while no button is held.
    setMouseTracking(true);
    installCellAccessibility();
}

void Cell::setHeld(bool held)
{
    // An unchanged state costs no repaint and no accessibility event.
    if (held_ == held)
        return;
    held_ = held;
    update();
    contentChanged();
}

QString Cell::description() const
{
    const QString name = describe_ ? describe_() : QString();
    // A held piece named "яблоко" reads "яблоко, взят". With no describe function the name is
    // empty.
    return held_ ? QStringLiteral("%1, взят").arg(name) : name;
}

void Cell::contentChanged()
{
    // NameChanged makes assistive tools ask for the description again.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void Cell::paintCursorMarks(QPainter& painter) const
{
    if (held_) {
        // The piece in hand fades and is ringed with dashes, so the child sees
        // which one will move.
        painter.fillRect(rect(), QColor(255, 255, 255, 120));
        QPen dashes(QColor(20, 20, 20), 2, Qt::DashLine);
        painter.setPen(dashes);
        painter.setBrush(Qt::NoBrush);
        // The insets keep the 2-pixel dashed ring inside the cell. The right and bottom edges lose
        // one more pixel because drawRect reaches one pixel past the width.
        painter.drawRect(rect().adjusted(6, 6, -7, -7));
    }
    // The focus ring is drawn last, above the held marks.
    if (showsFocusRing(this))
        paintFocusRing(painter, rect());
}

DragArray* Cell::dragArray() const
{
    // Through the QPointer this is null once the array has been destroyed.
    return dragArray_.data();
}

void Cell::setDragArray(DragArray* array)
{
    dragArray_ = array;
    // Drops are accepted only while an array is set; a null array detaches the cell.
    setAcceptDrops(array != nullptr);
}

void Cell::mousePressEvent(QMouseEvent* event)
{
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
    // A click needs a press in this cell that forgetPress has not cancelled, and a release inside
    // the cell. Any button emits clicked; only the left one emits tapped.
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (!click)
        return;
    emit clicked(index_);
    if (event->button() == Qt::LeftButton)
        emit tapped(index_);
}

void Cell::dragEnterEvent(QDragEnterEvent* event)
{
    // Without an array the drag is refused, so the cell is no drop target.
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
    // Left non-opaque, so whatever lies behind shows where the picture does not cover the cell, as
    // when it is unstretched or transparent.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ImageCell::setPicture(const QPixmap& picture)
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
    setLineWidth(1);
}

void ImageCell::paintEvent(QPaintEvent* event)
{
    if (!picture_.isNull()) {
        QPainter painter(this);
        const QRect inside = contentsRect();
        // The clip keeps a large unstretched picture from painting over the border.
        painter.setClipRect(inside);
        if (stretch_) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(inside, picture_);
        } else {
            painter.drawPixmap(inside.topLeft(), picture_);
        }
    }
    // The frame is painted after the picture so that the border stays on top. The first painter
    // has ended by now, so QFrame can open its own.
    QFrame::paintEvent(event);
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
    // The old sung range belonged to the old text, so it is reset.
    sung_ = {};
    update();
    contentChanged();
}

void TextBox::setSung(const SungText& sung)
{
    // Equal values cause no repaint.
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
    // The 4- and 2-pixel insets keep the text off the sunken frame.
    paintSungText(painter, contentsRect().adjusted(4, 2, -4, -2), text_, sung_, palette().color(QPalette::Text));
    paintCursorMarks(painter);
}

Button::Button(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void Button::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The style draws the button with no text, and the caption is then drawn word-wrapped and
    // centred by hand.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, caption);
    if (showsFocusRing(this))
        paintFocusRing(painter, rect().adjusted(2, 2, -2, -2));
}

void Button::mousePressEvent(QMouseEvent* event)
{
    // A mouse press hides focus rings until Qt sets the attribute again on a keyboard focus
    // change.
    setKeyboardFocusShown(this, false);
    QPushButton::mousePressEvent(event);
}

void Button::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter click the button as Space does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

bool showsFocusRing(const QWidget* widget)
{
    // Focus alone is not enough: after mouse use the window's attribute is off and no ring shows.
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void setKeyboardFocusShown(QWidget* widget, bool shown)
{
    QWidget* window = widget->window();
    if (window->testAttribute(Qt::WA_KeyboardFocusChange) == shown)
        return;
    window->setAttribute(Qt::WA_KeyboardFocusChange, shown);
    // The focused widget is repainted so its ring appears or vanishes at once.
    if (QWidget* focus = window->focusWidget())
        focus->update();
}

void paintFocusRing(QPainter& painter, const QRect& rect)
{
    // Near-black and white are 21:1 apart, so on any colour at least one of
    // the two rings differs from it by 3:1 or more.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // An outer 3-pixel near-black ring with an inner 2-pixel white one, both inset to stay inside
    // rect.
    painter.setPen(QPen(QColor(16, 16, 16), 3));
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(rect.adjusted(3, 3, -4, -4));
    painter.restore();
}

}  // namespace toolkit
