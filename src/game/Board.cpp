/*
 * Keeps a puzzle board as piece numbers. A deal or the assembled view fills the deck for the board
 * cells, then copies it onto the cells and empties the spare cells. A move swaps a piece into an
 * empty cell and says whether that finished the board. Until the first deal or assembly every cell
 * reads 0, as both vectors start zeroed.
 */
#include "game/Board.h"

#include <utility>

namespace game {

Board::Board(BoardShape shape)
    : shape_(shape),
      cells_(std::size_t(shape.boardCells + shape.spareCells)),
      deck_(std::size_t(shape.boardCells))
{}

bool Board::isComplete() const
{
    // Only board cells are checked. An empty board cell gives homeOf(0) = −1, which matches no
    // cell, so any piece waiting in a spare cell leaves the board incomplete.
    for (int cell = 0; cell < shape_.boardCells; ++cell) {
        if (!isInPlace(cell))
            return false;
    }
    return true;
}

void Board::deal(RandomSource& random, std::int16_t& matchCount)
{
    // A draw is Int(r × (boardCells − 1)) + 1: the last piece is never drawn
    // and always comes from the repair.
    const ShuffleRange range{1, shape_.boardCells - 1};
    drawAndRepair(deck_, range, random, matchCount);
    // Pieces left in spare cells by the last round are dropped here, as layOutDeck zeroes every
    // cell past the deck.
    layOutDeck();
}

void Board::assemble()
{
    for (int cell = 0; cell < shape_.boardCells; ++cell)
        deck_[std::size_t(cell)] = std::int16_t(cell + 1);
    layOutDeck();
}

void Board::layOutDeck()
{
    // With 4 board cells and 2 spare cells, cells 0–3 take deck_[0..3] and cells 4 and 5 become 0.
    for (std::size_t cell = 0; cell < cells_.size(); ++cell)
        cells_[cell] = cell < deck_.size() ? deck_[cell] : std::int16_t(0);
}

bool Board::canMove(int from, int to) const
{
    return contains(from) && contains(to) && !isEmpty(from) && isEmpty(to);
}

MoveOutcome Board::move(int from, int to)
{
    if (!canMove(from, to))
        return MoveOutcome::Refused;
    // As `to` is empty, the swap carries the piece there and leaves 0 in `from`.
    std::swap(cells_[std::size_t(from)], cells_[std::size_t(to)]);
    return isComplete() ? MoveOutcome::Completed : MoveOutcome::Moved;
}

}  // namespace game
