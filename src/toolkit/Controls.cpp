#include "toolkit/Controls.h"

#include "toolkit/DragDrop.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace toolkit {

Cell::Cell(int index, QWidget* parent) : QFrame(parent), index_(index)
{
    setMouseTracking(true);
}

DragArray* Cell::dragArray() const
{
    return dragArray_.data();
}

void Cell::setDragArray(DragArray* array)
{
    dragArray_ = array;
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
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked(index_);
}

void Cell::dragEnterEvent(QDragEnterEvent* event)
{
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
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ImageCell::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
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
        painter.setClipRect(inside);
        if (stretch_) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(inside, picture_);
        } else {
            painter.drawPixmap(inside.topLeft(), picture_);
        }
    }
    QFrame::paintEvent(event);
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
    update();
}

void TextBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(contentsRect().adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text_);
}

Button::Button(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void Button::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, caption);
}

}  // namespace toolkit
