/*
 * Runs one drag at a time, held through the static active_ pointer to a Session on runMove's
 * stack. beginDrag calls runMove, which runs the dragStart handler. runMove then lets go either
 * through the test release script or through a blocking QDrag. While the drag lasts, the cells'
 * drag events reach dragEnter, dragMove and dropOn. These accept only data whose token matches the
 * active session, and deliverDrop runs the drop handler and records its effect. dragComplete then
 * gets that effect only when the drop landed on one of this array's cells.
 */
#include "toolkit/cells/DragDrop.h"

#include "toolkit/cells/Controls.h"
#include "toolkit/look/Scale.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>
#include <QPointer>

namespace toolkit {
namespace {

const QString kMimeType = QStringLiteral("application/x-zernita-drag");
const QString kPieceType = QStringLiteral("application/x-zernita-piece");

QByteArray encodePiece(const DataObject& data)
{
    // Both numbers are written as decimals separated by a space: piece 7 from cell 3 becomes "7
    // 3".
    return QByteArray::number(data.piece()) + ' ' + QByteArray::number(data.pieceCell());
}

// The piece as the drop reads it from the drag's data, beside the picture
// the drag showed; a drag whose data holds no whole piece carries none.
DataObject decodePiece(const QMimeData* mime, const DataObject& shown)
{
    DataObject data = shown;
    // A drag that showed no piece is returned as it is; only a piece is read back from the data.
    if (!data.hasPiece())
        return data;
    const QList<QByteArray> parts = mime->data(kPieceType).split(' ');
    bool pieceRead = false;
    bool cellRead = false;
    const int piece = parts.size() == 2 ? parts[0].toInt(&pieceRead) : 0;
    const int cell = parts.size() == 2 ? parts[1].toInt(&cellRead) : -1;
    data.clear();
    // Both parts must parse and the piece must be positive, else the drop carries nothing. "7 3"
    // gives piece 7 from cell 3 with the shown picture; "7" or "0 3" gives an empty object.
    if (pieceRead && cellRead && piece > 0)
        data.setPiece(piece, cell, shown.picture());
    return data;
}

DragArray::ReleaseScript& releaseScript()
{
    // A single script, shared by every array.
    static DragArray::ReleaseScript s;
    return s;
}

// The picture under the pointer: as large as the piece on the screen, drawn
// from its sharpest form, in the screen's own pixels.
QPixmap pictureImage(const Artwork& picture, const QWidget* source)
{
    constexpr int kLargest = 96;
    // A picture wider or taller than 96 shrinks to fit, keeping its shape: 192×128 becomes 96×64.
    const QSize design = picture.size().width() > kLargest || picture.size().height() > kLargest
                             ? picture.size().scaled(kLargest, kLargest, Qt::KeepAspectRatio)
                             : picture.size();
    const QSize shown = scaled(design, source);
    const qreal ratio = source->devicePixelRatioF();
    const QPixmap& drawn = picture.forArea(shown, ratio);
    // The drawn form is used as it is only when it already has the shown size at ratio 1.
    // Otherwise it is resampled to device pixels and tagged with the ratio, so it shows at the
    // shown size.
    if (shown == drawn.size() && ratio == 1.0)
        return drawn;
    QPixmap image = drawn.scaled(shown * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    return image;
}

QPixmap textImage(const QString& text, const QWidget* source)
{
    const QFont font = source->font();
    const QFontMetrics metrics(font);
    // The text wraps within a 160×200 design box scaled to the window; bounds is the part it
    // actually needs.
    const QRect bounds = metrics.boundingRect(QRect(QPoint(), scaled(QSize(160, 200), source)), Qt::TextWordWrap, text);
    const QMargins margins = scaledMargins(4, 3, source);
    const qreal ratio = source->devicePixelRatioF();
    QPixmap image(bounds.marginsAdded(margins).size() * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(255, 255, 230));
    QPainter painter(&image);
    painter.setFont(font);
    const QRect all(QPoint(), image.deviceIndependentSize().toSize());
    // Shrinking the rectangle by one keeps the right and bottom lines of the outline inside the
    // pixmap.
    painter.drawRect(all.adjusted(0, 0, -1, -1));
    painter.drawText(all.marginsRemoved(margins), Qt::TextWordWrap, text);
    return image;
}

QPixmap dragImage(const DataObject& data, const QWidget* source)
{
    if (data.hasFormat(ClipFormat::Bitmap))
        return pictureImage(data.picture(), source);
    if (data.hasFormat(ClipFormat::Text))
        return textImage(data.text(), source);
    return {};
}

}  // namespace

struct DragArray::Session {
    DragArray* array;
    QByteArray token;
    DataObject data;
    bool droppedOnOwnCell = false;
    DropEffect effect = DropEffect::None;
};

DragArray::Session* DragArray::active_ = nullptr;

DragArray::DragArray(Handlers handlers, QObject* parent) : QObject(parent), handlers_(std::move(handlers)) {}

void DragArray::setUp(Cell* cell)
{
    cell->setDragArray(this);
}

void DragArray::setReleaseScript(ReleaseScript script)
{
    releaseScript() = std::move(script);
}

void DragArray::beginDrag(Cell* source)
{
    // The guard catches a source deleted by the handlers while the drag runs.
    QPointer<Cell> guard(source);
    const QPoint pressedAt = QCursor::pos();
    bool releasedOnSource = false;
    runMove(source, [&](Session& session) {
        if (releaseScript()) {
            auto* target = qobject_cast<Cell*>(releaseScript()(source));
            // A scripted release drops only on a cell of this array; any other widget, or nullptr,
            // drops nowhere.
            if (target && target->dragArray() == this)
                deliverDrop(target, session.data);
            releasedOnSource = target == source;
        } else {
            runRealDrag(source, session.data);
            releasedOnSource = guard && releasedWithoutMoving(guard, pressedAt);
        }
    });
    // A press let go where it began is a click, for those who place pieces
    // without dragging; the drag it began has changed nothing.
    if (releasedOnSource && guard)
        guard->reportTap();
}

DropEffect DragArray::runMove(Cell* source, const std::function<void(Session&)>& release)
{
    // Drags do not nest: while one is active, or with no source, nothing runs and no handler is
    // called.
    if (active_ || !source)
        return DropEffect::None;
    static quint64 serial = 0;
    // Each drag gets a new serial as its token, so ownsDrag can tell its data from any other
    // drag's.
    Session session{this, QByteArray::number(++serial), {}, false, DropEffect::None};
    active_ = &session;

    QPointer<Cell> guard(source);
    const int sourceIndex = source->index();
    DropEffect allowed = DropEffect::Move;
    session.data.clear();
    handlers_.dragStart(sourceIndex, session.data, allowed);
    // dragStart fills the data and may lower the allowed effect; then no release happens and the
    // drag completes with None.
    if (allowed == DropEffect::Move)
        release(session);
    if (guard)
        guard->forgetPress();

    // Only a drop delivered to one of this array's cells counts. A drag taken by another program
    // completes with None.
    const DropEffect effect = session.droppedOnOwnCell ? session.effect : DropEffect::None;
    active_ = nullptr;
    handlers_.dragComplete(sourceIndex, effect);
    return effect;
}

bool DragArray::releasedWithoutMoving(const Cell* source, const QPoint& pressedAt)
{
    const QPoint now = QCursor::pos();
    // The pointer must have moved less than the system's drag distance, measured as the Manhattan
    // distance, and still be over the source.
    return (now - pressedAt).manhattanLength() < QApplication::startDragDistance()
           && source->rect().contains(source->mapFromGlobal(now));
}

void DragArray::runRealDrag(Cell* source, const DataObject& data)
{
    auto* drag = new QDrag(source);
    auto* mime = new QMimeData;
    mime->setData(kMimeType, active_->token);
    if (data.hasPiece())
        mime->setData(kPieceType, encodePiece(data));
    drag->setMimeData(mime);
    const QPixmap image = dragImage(data, source);
    if (!image.isNull()) {
        drag->setPixmap(image);
        const QSizeF shown = image.deviceIndependentSize();
        // The hot spot is the image's centre in logical pixels, so the picture sits centred under
        // the pointer.
        drag->setHotSpot(QPoint(int(shown.width() / 2), int(shown.height() / 2)));
    }
    // exec returns only once the drag has ended, and offers nothing but a move.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    drag->deleteLater();
}

bool DragArray::ownsDrag(const QDropEvent* event) const
{
    // Only the active drag of this same array, whose token matches, is owned.
    return active_ && active_->array == this && event->mimeData()
           && event->mimeData()->data(kMimeType) == active_->token;
}

void DragArray::dragEnter(Cell* target, QDragEnterEvent* event)
{
    if (ownsDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
    // The enter event also goes through dragMove, so accepting or refusing per target applies from
    // the first moment.
    dragMove(target, event);
}

void DragArray::dragMove(Cell* target, QDragMoveEvent* event)
{
    // Without wouldAccept, every drag of this array shows as accepted while it moves.
    const bool accept
        = ownsDrag(event) && (!handlers_.wouldAccept || handlers_.wouldAccept(target->index(), active_->data));
    if (accept) {
        event->setDropAction(Qt::MoveAction);
        event->accept(target->rect());
    } else {
        event->ignore(target->rect());
    }
}

void DragArray::dropOn(Cell* target, QDropEvent* event)
{
    if (!ownsDrag(event)) {
        event->ignore();
        return;
    }
    // The piece is read from the drag's data, beside the picture kept in the session.
    if (deliverDrop(target, decodePiece(event->mimeData(), active_->data)) == DropEffect::Move) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

DropEffect DragArray::deliverDrop(Cell* target, const DataObject& data)
{
    DropEffect effect = DropEffect::None;
    handlers_.drop(target->index(), data, effect);
    // The session records the drop so that runMove passes its effect to dragComplete.
    active_->droppedOnOwnCell = true;
    active_->effect = effect;
    return effect;
}

}  // namespace toolkit
