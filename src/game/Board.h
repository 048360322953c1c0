#pragma once

#include "game/Shuffle.h"

#include <cstdint>
#include <vector>

namespace game {

// The size of a puzzle: its board cells, row by row, and the spare cells
// where pieces wait beside it.
struct BoardShape {
    int boardCells;
    int spareCells;
    int columns;
};

// What a move came to. Completed comes only from the move that puts the last
// piece in its place: a complete board has every piece at home and its spare
// cells empty, so the next move can only take a piece out again.
enum class MoveOutcome { Refused, Moved, Completed };

// A picture cut into pieces, on a board with spare cells, as both puzzles of
// the game play it. Cells count from 0: the board cells first, row by row,
// then the spare cells. Piece n (1 … boardCells) belongs in cell n − 1; 0 is
// no piece. The board holds numbers only: the windows show the pieces and
// ask the player what comes next.
class Board {
public:
    using Pieces = std::vector<std::int16_t>;

    explicit Board(BoardShape shape);

    const BoardShape& shape() const { return shape_; }
    int cellCount() const { return int(cells_.size()); }
    bool contains(int cell) const { return cell >= 0 && cell < cellCount(); }
    bool isSpare(int cell) const { return cell >= shape_.boardCells; }
    int row(int cell) const { return cell / shape_.columns; }
    int column(int cell) const { return cell % shape_.columns; }

    // The piece in a cell of the board, 0 when it is empty.
    std::int16_t piece(int cell) const { return cells_[std::size_t(cell)]; }
    bool isEmpty(int cell) const { return piece(cell) == 0; }
    static int homeOf(int piece) { return piece - 1; }
    bool isInPlace(int cell) const { return homeOf(piece(cell)) == cell; }
    bool isComplete() const;

    // Every cell's piece, and the board cells' pieces as the last deal (or
    // the assembled view) laid them out.
    const Pieces& pieces() const { return cells_; }
    const Pieces& deck() const { return deck_; }

    // A new order on the board cells through the game's one shuffle, with the
    // spare cells emptied. The shuffle's scratch counter stays in matchCount,
    // which the windows keep as a variable of their own.
    void deal(RandomSource& random, std::int16_t& matchCount);
    // Every piece in its own cell, as a deal in order would lay them out.
    void assemble();

    // A piece moves only from a cell that holds one into an empty cell.
    bool canMove(int from, int to) const;
    // The one move of the game, whether a drop, a key or a click asks for it.
    MoveOutcome move(int from, int to);

private:
    void layOutDeck();

    BoardShape shape_;
    Pieces cells_;
    Pieces deck_;
};

}  // namespace game
