/*
 * Ties a game::Round to the window's image cells. The constructor hooks every cell into a
 * DragArray and a CellKeys, and both end in takeMove. takeMove asks the round first and only then
 * moves the artwork between the two cells. Cells are known by their own widget indexes, which
 * cellOf turns into round numbers by subtracting the first cell's index. A completion made by a
 * key is emitted at once, while one made by a drop waits in completedByDrop_ until dragComplete.
 */
#include "toolkit/cells/RoundView.h"

#include "game/CellNames.h"
#include "toolkit/cells/CellKeys.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/cells/DragDrop.h"

#include <algorithm>
#include <utility>

namespace toolkit {

RoundView::RoundView(game::Round& round, Setup setup, QWidget* window)
    : QObject(window),
      round_(round),
      setup_(std::move(setup)),
      firstIndex_(setup_.cellAt(0)->index())
{
    // The callbacks capture this; the DragArray is parented to this view, so it never outlives
    // them.
    drags_ = new DragArray(
        {
            .dragStart = [this](int index, DataObject& data, DropEffect& allowed) { dragStart(index, data, allowed); },
            .drop = [this](int index, const DataObject& data, DropEffect& effect) { drop(index, data, effect); },
            .dragComplete = [this](int, DropEffect) { dragComplete(); },
            .wouldAccept = [this](int index, const DataObject& data) { return takesDrop(index, data); },
        },
        this);
    for (int n = 0; n < round_.cellCount(); ++n) {
        ImageCell* c = cell(n);
        drags_->setUp(c);
        connect(c, &Cell::mouseDown, this, [this, c](int, Qt::MouseButton button) {
            // Only the left button starts a drag; other buttons fall through.
            if (button == Qt::LeftButton)
                drags_->beginDrag(c);
        });
    }

    const game::Grid& grid = round_.grid();
    // Clamped to at least 1, because it divides the spare row count below.
    const int spareColumns = std::max(1, setup_.spareColumns);
    // The spare area's rows round up, so 7 spares in 3 columns give (7+2)/3 = 3 rows; its cells
    // start at grid.pieces(). Keys go through move(), so their completion is emitted immediately.
    keys_ = new CellKeys(
        {
            .areas = {{game::AreaRole::Pieces, grid.columns, grid.rows, 0, 0},
                      {game::AreaRole::Pieces, spareColumns, (grid.spareCells + spareColumns - 1) / spareColumns,
                       grid.pieces(), 0}},
            .cellAt = [this](int n) -> Cell* { return cell(n); },
            .move = [this](int from, int to) { return move(from, to) != game::MoveOutcome::Refused; },
            .describe = [this](int n) { return game::pieceCellName(round_, n); },
            .announce = [this](const game::CursorStep& step) { return game::moveAnnouncement(round_, step); },
        },
        window);
}

void RoundView::showRound()
{
    // An empty cell gets a null Artwork, clearing whatever it showed.
    for (int n = 0; n < round_.cellCount(); ++n)
        cell(n)->setPicture(round_.isEmpty(n) ? Artwork() : setup_.pieceArt(round_.piece(n)));
}

game::MoveOutcome RoundView::takeMove(int from, int to)
{
    const game::MoveOutcome outcome = round_.move(from, to);
    // On refusal neither cell, the moved callback nor any signal is touched.
    if (outcome == game::MoveOutcome::Refused)
        return outcome;
    // The picture is copied before the source is cleared; swapping these lines would lose it.
    cell(to)->setPicture(cell(from)->artwork());
    cell(from)->clear();
    // Receives the widget index, not the round number.
    if (setup_.moved)
        setup_.moved(cell(to)->index());
    emit pieceMoved(from, to, outcome);
    return outcome;
}

game::MoveOutcome RoundView::move(int from, int to)
{
    // The drop path calls takeMove directly instead, so it can defer this signal.
    const game::MoveOutcome outcome = takeMove(from, to);
    if (outcome == game::MoveOutcome::Completed)
        emit completed();
    return outcome;
}

void RoundView::putBack()
{
    if (keys_)
        keys_->putBack();
}

void RoundView::focusCursor()
{
    if (keys_)
        keys_->focusCursor();
}

// The drag carries the piece's number and its cell; its picture is what the
// pointer shows on the way.
void RoundView::dragStart(int index, DataObject& data, DropEffect& allowed)
{
    allowed = DropEffect::Move;
    data.clear();
    const int from = cellOf(index);
    // Outside the round or on an empty cell, the data stays cleared.
    if (round_.contains(from) && !round_.isEmpty(from))
        data.setPiece(round_.piece(from), index, cell(from)->artwork());
}

bool RoundView::takesDrop(int index, const DataObject& data) const
{
    const int from = cellOf(data.pieceCell());
    // The piece number must still match its cell, so a drag whose source changed since it began is
    // refused.
    return data.hasPiece() && round_.contains(from) && round_.piece(from) == data.piece()
           && round_.canMove(from, cellOf(index));
}

void RoundView::drop(int index, const DataObject& data, DropEffect& effect)
{
    // Set first so every early return reports that nothing moved.
    effect = DropEffect::None;
    if (!takesDrop(index, data))
        return;
    const game::MoveOutcome outcome = takeMove(cellOf(data.pieceCell()), cellOf(index));
    if (outcome == game::MoveOutcome::Refused)
        return;
    effect = DropEffect::Move;
    // Remembered rather than emitted, so completion waits for the drag to end.
    completedByDrop_ = outcome == game::MoveOutcome::Completed;
}

// The question after the last piece waits until the drag has let go.
void RoundView::dragComplete()
{
    if (!completedByDrop_)
        return;
    // Reset before emitting, so a later drag never reports this completion again.
    completedByDrop_ = false;
    emit completed();
}

}  // namespace toolkit
