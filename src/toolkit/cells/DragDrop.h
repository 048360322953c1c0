#pragma once

#include "toolkit/look/Artwork.h"

#include <QObject>
#include <QPixmap>
#include <QString>

#include <functional>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QPoint;
class QWidget;

namespace toolkit {

class Cell;

enum class DropEffect { None = 0, Move = 2 };

// Clipboard formats a drag can carry.
enum class ClipFormat { Text = 1, Bitmap = 8 };

// What a drag carries: a picture, a text, or nothing; a puzzle's piece
// carries its number and the index of the cell it comes from beside its
// picture.
class DataObject {
public:
    void clear() { *this = DataObject(); }
    void setPiece(int piece, int cell, const Artwork& picture)
    {
        setPicture(picture);
        piece_ = piece;
        pieceCell_ = cell;
    }
    bool hasPiece() const { return piece_ > 0; }
    int piece() const { return piece_; }
    int pieceCell() const { return pieceCell_; }
    void setPicture(const Artwork& picture)
    {
        picture_ = picture;
        format_ = ClipFormat::Bitmap;
        hasData_ = true;
    }
    void setText(const QString& text)
    {
        text_ = text;
        format_ = ClipFormat::Text;
        hasData_ = true;
    }
    bool hasFormat(ClipFormat format) const { return hasData_ && format_ == format; }
    const Artwork& picture() const { return picture_; }
    const QString& text() const { return text_; }

private:
    bool hasData_ = false;
    ClipFormat format_ = ClipFormat::Text;
    int piece_ = 0;
    int pieceCell_ = -1;
    Artwork picture_;
    QString text_;
};

// The drag-and-drop of one control array. A drag begins only when the window
// asks (from a left-button press); beginDrag returns once it has ended, after
// the drag start on the source, the drop on the target and the drag complete
// on the source have run, in that order.
//
// A drag let go on its own cell without the pointer moving past the system's
// drag distance is a click: once the drag has completed, the source reports
// a tap. Keys and clicks make their moves without a drag.
//
// A piece travels in the drag's data under a type of its own,
// application/x-zernita-piece ("piece cell"), and the drop reads it from
// there.
//
// Drags never leave the array: a drop that did not come from this array is
// refused, and a drag that ends anywhere but on one of its cells completes
// with no effect, even if another program took it as a move.
class DragArray : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(int source, DataObject& data, DropEffect& allowed)> dragStart;
        std::function<void(int target, const DataObject& data, DropEffect& effect)> drop;
        std::function<void(int source, DropEffect effect)> dragComplete;
        // Optional: lets the pointer show a refusal while the drag still moves
        // (an occupied cell). The drop handler alone decides.
        std::function<bool(int target, const DataObject& data)> wouldAccept;
    };

    explicit DragArray(Handlers handlers, QObject* parent = nullptr);

    // The drag setup of a cell: it starts no drag by itself and takes drops.
    void setUp(Cell* cell);

    void beginDrag(Cell* source);

    // Where the pointer is let go, for tests that cannot drive a real drag:
    // the returned widget receives the drop (nullptr: nowhere). An empty
    // script brings the real drag back.
    using ReleaseScript = std::function<QWidget*(Cell* source)>;
    static void setReleaseScript(ReleaseScript script);

    // Called by the cells.
    void dragEnter(Cell* target, QDragEnterEvent* event);
    void dragMove(Cell* target, QDragMoveEvent* event);
    void dropOn(Cell* target, QDropEvent* event);

private:
    struct Session;

    DropEffect runMove(Cell* source, const std::function<void(Session&)>& release);
    static bool releasedWithoutMoving(const Cell* source, const QPoint& pressedAt);
    bool ownsDrag(const QDropEvent* event) const;
    DropEffect deliverDrop(Cell* target, const DataObject& data);
    void runRealDrag(Cell* source, const DataObject& data);

    Handlers handlers_;
    static Session* active_;
};

}  // namespace toolkit
