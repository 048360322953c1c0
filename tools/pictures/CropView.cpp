/*
 * Shows a photo scaled to fit, with a frame over it, crop_, kept in photo pixels. scale_ and
 * offset_ convert between photo and widget points, and rescale refreshes them on each new photo
 * and each resize. Every change goes through setCrop, which fits the rectangle to the photo and
 * emits cropChanged only on a real change. A drag is a press that records grip, point and crop,
 * then moves that recompute from those, then a release that ends it.
 */
#include "CropView.h"

#include "pictures/OwnPicture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Half the width of the corner's hit area, and the full side of the square painted there.
constexpr double kCornerGrip = 12;  // pixels around the corner that resize

}  // namespace

CropView::CropView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(240, 240);
}

void CropView::setPhoto(const QImage& photo)
{
    photo_ = photo;
    crop_ = pictures::centredCrop(photo.size());
    rescale();
    emit cropChanged(crop_);
}

// When fitting leaves nothing, or gives back the current frame, nothing repaints and no signal
// goes out.
void CropView::setCrop(QRect crop)
{
    const QRect fitted = pictures::fittedCrop(crop, photo_.size());
    if (fitted.isEmpty() || fitted == crop_)
        return;
    crop_ = fitted;
    update();
    emit cropChanged(crop_);
}

void CropView::rescale()
{
    if (photo_.isNull())
        return;
    // Fits the whole photo. A 3000 × 4000 photo in a 420 × 420 widget gives scale 0.105, a shown
    // size of 315 × 420 and an offset of (52.5, 0).
    scale_ = std::min(double(width()) / photo_.width(), double(height()) / photo_.height());
    shown_ = photo_.scaled(photo_.size() * scale_, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    offset_ = QPointF((width() - shown_.width()) / 2.0, (height() - shown_.height()) / 2.0);
    update();
}

QRectF CropView::onScreen(QRect crop) const
{
    return {offset_ + QPointF(crop.topLeft()) * scale_, QSizeF(crop.size()) * scale_};
}

QPointF CropView::toPhoto(QPointF widgetPoint) const
{
    return (widgetPoint - offset_) / scale_;
}

void CropView::resizeTo(int height)
{
    // Keeps the current width and centre and asks for the new height, never less than kRows.
    // setCrop's fitting decides the final rectangle.
    QRect crop(0, 0, crop_.width(), std::max(pictures::kRows, height));
    crop.moveCenter(crop_.center());
    setCrop(crop);
}

int CropView::step(Qt::KeyboardModifiers modifiers) const
{
    // A 4000-pixel-high photo steps 40 pixels, or 400 with Shift. Any photo under 200 pixels high
    // steps 1.
    const int one = std::max(1, photo_.height() / 100);
    return modifiers & Qt::ShiftModifier ? 10 * one : one;
}

void CropView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (shown_.isNull())
        return;
    painter.drawImage(offset_, shown_);
    const QRectF part = onScreen(crop_);
    // What is left out is dimmed, so the picture-to-be stands out.
    QPainterPath outside;
    outside.addRect(QRectF(offset_, shown_.size()));
    // Under the default odd-even fill the inner rectangle is a hole, so only what lies outside the
    // frame is dimmed.
    outside.addRect(part);
    painter.fillPath(outside, QColor(0, 0, 0, 120));
    painter.setPen(QPen(QColor(255, 200, 0), 2));
    painter.drawRect(part);
    painter.fillRect(QRectF(part.bottomRight() - QPointF(kCornerGrip, kCornerGrip), QSizeF(kCornerGrip, kCornerGrip)),
                     QColor(255, 200, 0));
}

void CropView::resizeEvent(QResizeEvent*)
{
    rescale();
}

CropView::Grip CropView::gripAt(QPointF at) const
{
    const QRectF part = onScreen(crop_);
    const QPointF corner = part.bottomRight();
    // The corner is tested first, so its grip area, which reaches outside the frame, wins over
    // moving.
    if (std::abs(at.x() - corner.x()) <= kCornerGrip && std::abs(at.y() - corner.y()) <= kCornerGrip)
        return Grip::Corner;
    return part.contains(at) ? Grip::Move : Grip::None;
}

void CropView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || photo_.isNull())
        return;
    grip_ = gripAt(event->position());
    // Both are kept in photo pixels, so each move is measured from the press and rounding does not
    // add up.
    grabbedAt_ = toPhoto(event->position());
    grabbedCrop_ = crop_;
}

void CropView::mouseMoveEvent(QMouseEvent* event)
{
    if (grip_ == Grip::None) {
        // The pointer tells what a press would grab.
        const Grip under = gripAt(event->position());
        setCursor(under == Grip::Corner ? Qt::SizeFDiagCursor
                  : under == Grip::Move ? Qt::SizeAllCursor
                                        : Qt::ArrowCursor);
        return;
    }
    const QPointF delta = toPhoto(event->position()) - grabbedAt_;
    if (grip_ == Grip::Move) {
        setCrop(grabbedCrop_.translated(delta.toPoint()));
    } else if (grip_ == Grip::Corner) {
        // The top left corner stays where it is.
        const int height = std::max(pictures::kRows, grabbedCrop_.height() + int(delta.y()));
        QRect crop(grabbedCrop_.topLeft(), QSize(height * pictures::kColumns / pictures::kRows, height));
        crop.setWidth(std::min(crop.width(), photo_.width() - crop.left()));
        crop.setHeight(std::min(crop.height(), photo_.height() - crop.top()));
        const int fitting = std::min(crop.height(), crop.width() * pictures::kRows / pictures::kColumns);
        setCrop(QRect(crop.topLeft(), QSize(fitting * pictures::kColumns / pictures::kRows, fitting)));
    }
}

void CropView::mouseReleaseEvent(QMouseEvent*)
{
    grip_ = Grip::None;
}

void CropView::wheelEvent(QWheelEvent* event)
{
    // One notch is 120 units, so smaller touchpad deltas divide to zero and are ignored. Rolling
    // forward gives positive notches and shrinks the frame.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        resizeTo(crop_.height() - notches * step(event->modifiers()));
}

void CropView::keyPressEvent(QKeyEvent* event)
{
    const int s = step(event->modifiers());
    switch (event->key()) {
    case Qt::Key_Left:
        setCrop(crop_.translated(-s, 0));
        break;
    case Qt::Key_Right:
        setCrop(crop_.translated(s, 0));
        break;
    case Qt::Key_Up:
        setCrop(crop_.translated(0, -s));
        break;
    case Qt::Key_Down:
        setCrop(crop_.translated(0, s));
        break;
    case Qt::Key_Plus:
    // Also accepted because on many layouts + shares its key with =.
    case Qt::Key_Equal:
        resizeTo(crop_.height() + s);
        break;
    case Qt::Key_Minus:
        resizeTo(crop_.height() - s);
        break;
    default:
        // Other keys go up to the parent, where the pictures window handles Escape and Save.
        QWidget::keyPressEvent(event);
        return;
    }
}
