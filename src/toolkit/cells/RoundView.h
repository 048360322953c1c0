#pragma once

#include "game/Round.h"
#include "toolkit/look/Artwork.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace toolkit {

class CellKeys;
class DataObject;
class DragArray;
class ImageCell;
enum class DropEffect;

// A round of a puzzle on a window's picture cells, the one way both puzzles
// show a round and let the player move its pieces. A drag carries the piece's
// number from its cell; a drop, a key, a click and a tap each ask the round
// for the same move, and the two cells redraw from its answer. The move that
// finishes the picture is reported once the input that made it is over (a
// drag has ended), so that the window may ask its question then. Keys,
// clicks and taps, and what a screen reader hears of the cells and the moves,
// come with it (CellKeys).
class RoundView : public QObject {
    Q_OBJECT
public:
    struct Setup {
        // The cell that shows round cell n: the board cells row by row, then
        // the spare cells. The cells' own indexes count on from the first.
        std::function<ImageCell*(int cell)> cellAt;
        // How many spare cells stand side by side, for the keys' arrows.
        int spareColumns = 1;
        // The picture of piece n of the picture in play.
        std::function<Artwork(int piece)> pieceArt;
        // A move the cells took, with the target cell's own index: the window
        // keeps it as the last drop's place.
        std::function<void(int targetIndex)> moved = {};
    };

    RoundView(game::Round& round, Setup setup, QWidget* window);

    const game::Round& round() const { return round_; }
    CellKeys* keys() const { return keys_; }

    // Every cell drawn anew from the round, as after a deal or the assembled
    // view. The window puts a piece in hand back first where the player did
    // not just set it down.
    void showRound();
    // The one move of a piece, whatever asked for it: the round decides, the
    // two cells follow its answer (the picture itself travels, no file is
    // read), and a move that finished the picture is reported by completed.
    game::MoveOutcome move(int from, int to);

    // Puts the piece in hand back, as before a new deal.
    void putBack();
    // Gives the keyboard to the board's cursor cell.
    void focusCursor();

signals:
    // A move was taken: from and to in the round's numbering.
    void pieceMoved(int from, int to, game::MoveOutcome outcome);
    // The move that finished the picture, once its input is over.
    void completed();

private:
    game::MoveOutcome takeMove(int from, int to);
    void dragStart(int index, DataObject& data, DropEffect& allowed);
    void drop(int index, const DataObject& data, DropEffect& effect);
    void dragComplete();
    bool takesDrop(int index, const DataObject& data) const;
    int cellOf(int index) const { return index - firstIndex_; }
    ImageCell* cell(int n) const { return setup_.cellAt(n); }

    game::Round& round_;
    Setup setup_;
    int firstIndex_;
    DragArray* drags_;
    QPointer<CellKeys> keys_;
    // A drop finished the picture; the drag reports it when it has ended.
    bool completedByDrop_ = false;
};

}  // namespace toolkit
