/*
 * Holds one round's board as piece numbers for a grid that can be changed. The constructor and
 * resize check the grid through playable, which throws for a grid that is not playable. deal and
 * assemble fill the deck, then the cells. Each of them and each move sets AllRight.
 */
#include "game/Round.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace game {
namespace {

// A 1 × 3 grid with 1 spare cell, for example, throws with a message naming those numbers.
Grid playable(Grid grid)
{
    if (!grid.isPlayable())
        throw std::invalid_argument("a puzzle of " + std::to_string(grid.columns) + " x " + std::to_string(grid.rows)
                                    + " pieces with " + std::to_string(grid.spareCells) + " spare cells");
    return grid;
}

}  // namespace

// designed_ is declared first, so it is checked before grid_ copies it and before the vectors are
// sized.
Round::Round(Grid grid)
    : designed_(playable(grid)),
      grid_(designed_),
      cells_(std::size_t(grid.cells())),
      deck_(std::size_t(grid.pieces()))
{}

void Round::resize(Grid grid)
{
    grid_ = playable(grid);
    cells_.assign(std::size_t(grid.cells()), 0);
    deck_.assign(std::size_t(grid.pieces()), 0);
    // A board that is all empty is not complete.
    AllRight = false;
}

bool Round::isComplete() const
{
    for (int cell = 0; cell < grid_.pieces(); ++cell) {
        if (!isInPlace(cell))
            return false;
    }
    return true;
}

void Round::deal(RandomSource& random, std::int16_t& matchCount)
{
    // A draw is Int(r × (n − 1)) + 1: the last piece is never drawn and
    // always comes from the repair.
    const ShuffleRange range{1, grid_.pieces() - 1};
    drawAndRepair(deck_, range, random, matchCount);
    layOutDeck();
    // Off the designed grid a complete deal is redealt. With kMostDeals = 16, that is the first
    // deal and 15 more. Then cells 0 and 1 swap, which leaves both pieces out of place.
    for (int again = 1; !isDesigned() && isComplete(); ++again) {
        if (again == kMostDeals) {
            std::swap(deck_[0], deck_[1]);
            layOutDeck();
            break;
        }
        drawAndRepair(deck_, range, random, matchCount);
        layOutDeck();
    }
    // At the designed grid this can still be true right after a deal.
    AllRight = isComplete();
}

void Round::assemble()
{
    for (int cell = 0; cell < grid_.pieces(); ++cell)
        deck_[std::size_t(cell)] = std::int16_t(cell + 1);
    layOutDeck();
    AllRight = true;
}

void Round::layOutDeck()
{
    for (std::size_t cell = 0; cell < cells_.size(); ++cell)
        cells_[cell] = cell < deck_.size() ? deck_[cell] : std::int16_t(0);
}

bool Round::canMove(int from, int to) const
{
    return contains(from) && contains(to) && !isEmpty(from) && isEmpty(to);
}

MoveOutcome Round::move(int from, int to)
{
    if (!canMove(from, to))
        return MoveOutcome::Refused;
    std::swap(cells_[std::size_t(from)], cells_[std::size_t(to)]);
    AllRight = isComplete();
    return AllRight ? MoveOutcome::Completed : MoveOutcome::Moved;
}

}  // namespace game
