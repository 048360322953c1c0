/*
 * Carries moves of a piece between cells of a DragArray. A move follows either a real Qt drag that
 * carries only a token in its mime data, or a release script that names the target directly. Each
 * move is a Session on the stack, pointed to by the static active_ pointer while it lasts, so one
 * move runs at a time across all arrays. The handlers play their part in order: dragStart fills
 * the data, wouldAccept and drop judge targets, and dragComplete ends the move with its effect.
 */
#include "toolkit/DragDrop.h"

#include "toolkit/Controls.h"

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

// The payload is only the session token; the data itself stays in the Session.
const QString kMimeType = QStringLiteral("application/x-zernita-drag");

DragArray::ReleaseScript& releaseScript()
{
    // One script shared by every array, set through setReleaseScript.
    static DragArray::ReleaseScript s;
    return s;
}

QPixmap dragImage(const DataObject& data, const QFont& font)
{
    if (data.hasFormat(ClipFormat::Bitmap)) {
        const QPixmap& picture = data.picture();
        // A 192×128 picture shrinks to 96×64. Pictures no larger than 96 on either side are used
        // as they are.
        return picture.width() > 96 || picture.height() > 96
                   ? picture.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                   : picture;
    }
    if (data.hasFormat(ClipFormat::Text)) {
        const QFontMetrics metrics(font);
        // The text wraps at 160 pixels. The extra 8×6 gives the 4- and 3-pixel padding that the
        // drawText inset uses.
        const QRect bounds = metrics.boundingRect(QRect(0, 0, 160, 200), Qt::TextWordWrap, data.text());
        QPixmap image(bounds.size() + QSize(8, 6));
        image.fill(QColor(255, 255, 230));
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
        painter.drawText(image.rect().adjusted(4, 3, -4, -3), Qt::TextWordWrap, data.text());
        return image;
    }
    // Data with neither format gives a null pixmap, and runRealDrag then sets no image.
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

// The running move; null between moves.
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
    // Handlers and the drag's event loop run inside this call and may destroy the source.
    QPointer<Cell> guard(source);
    const QPoint pressedAt = QCursor::pos();
    bool releasedOnSource = false;
    runMove(source, [&](Session& session) {
        // In the scripted case the script returns the object under the release. A drop is
        // delivered only when that object is a cell of this array.
        if (releaseScript()) {
            auto* target = qobject_cast<Cell*>(releaseScript()(source));
            if (target && target->dragArray() == this)
                deliverDrop(target);
            releasedOnSource = target == source;
        } else {
            runRealDrag(source, session.data);
            // In the real drag the release counts as a tap only while the source survives and the
            // pointer ended near the press, inside it.
            releasedOnSource = guard && releasedWithoutMoving(guard, pressedAt);
        }
    });
    // A press let go where it began is a click, for those who place pieces
    // without dragging; the drag it began has changed nothing.
    if (releasedOnSource && guard)
        guard->reportTap();
}

bool DragArray::place(Cell* source, Cell* target)
{
    // Moves without a pointer; returns true only when the drop handler reported Move.
    return runMove(source,
                   [&](Session&) {
                       if (target && target->dragArray() == this)
                           deliverDrop(target);
                   })
           == DropEffect::Move;
}

DropEffect DragArray::runMove(Cell* source, const std::function<void(Session&)>& release)
{
    // A nested move or a null source gets None, and no handler is called.
    if (active_ || !source)
        return DropEffect::None;
    // Each move gets a new serial, so a token left over from an earlier drag never matches.
    static quint64 serial = 0;
    Session session{this, QByteArray::number(++serial), {}, false, DropEffect::None};
    active_ = &session;

    QPointer<Cell> guard(source);
    const int sourceIndex = source->index();
    // dragStart may lower allowed. Anything but Move skips the release, but dragComplete is still
    // called.
    DropEffect allowed = DropEffect::Move;
    session.data.clear();
    handlers_.dragStart(sourceIndex, session.data, allowed);
    if (allowed == DropEffect::Move)
        release(session);
    if (guard)
        guard->forgetPress();

    // A release outside this array's cells gives None.
    const DropEffect effect = session.droppedOnOwnCell ? session.effect : DropEffect::None;
    // Cleared before dragComplete, so the handler may start a new move.
    active_ = nullptr;
    handlers_.dragComplete(sourceIndex, effect);
    return effect;
}

bool DragArray::releasedWithoutMoving(const Cell* source, const QPoint& pressedAt)
{
    const QPoint now = QCursor::pos();
    // With a drag distance of 10, a move of 3 across and 4 down has Manhattan length 7 and still
    // counts, as long as the pointer is inside the source.
    return (now - pressedAt).manhattanLength() < QApplication::startDragDistance()
           && source->rect().contains(source->mapFromGlobal(now));
}

void DragArray::runRealDrag(Cell* source, const DataObject& data)
{
    auto* drag = new QDrag(source);
    auto* mime = new QMimeData;
    mime->setData(kMimeType, active_->token);
    drag->setMimeData(mime);
    const QPixmap image = dragImage(data, source->font());
    if (!image.isNull()) {
        drag->setPixmap(image);
        drag->setHotSpot(QPoint(image.width() / 2, image.height() / 2));
    }
    // exec blocks in a nested event loop until release; drops on cells arrive meanwhile through
    // dropOn.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    drag->deleteLater();
}

bool DragArray::ownsDrag(const QDropEvent* event) const
{
    // A matching token shuts out drags from other arrays, other programs and earlier sessions.
    return active_ && active_->array == this && event->mimeData()
           && event->mimeData()->data(kMimeType) == active_->token;
}

void DragArray::dragEnter(Cell* target, QDragEnterEvent* event)
{
    if (ownsDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
    // Accepting the enter keeps move events coming; dragMove then judges this cell at once.
    dragMove(target, event);
}

void DragArray::dragMove(Cell* target, QDragMoveEvent* event)
{
    const bool accept
        = ownsDrag(event) && (!handlers_.wouldAccept || handlers_.wouldAccept(target->index(), active_->data));
    if (accept) {
        event->setDropAction(Qt::MoveAction);
        // Giving the rect tells Qt the answer holds anywhere inside the cell.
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
    if (deliverDrop(target) == DropEffect::Move) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        // Any effect but Move shows as IgnoreAction to the drag's source.
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

DropEffect DragArray::deliverDrop(Cell* target)
{
    DropEffect effect = DropEffect::None;
    handlers_.drop(target->index(), active_->data, effect);
    // Recorded even when the effect is None; runMove passes on this effect.
    active_->droppedOnOwnCell = true;
    active_->effect = effect;
    return effect;
}

}  // namespace toolkit
