#pragma once

#include "game/Shuffle.h"

#include <cstdint>
#include <vector>

namespace game {

// How a picture is cut: columns × rows pieces, from 2 × 2 to 5 × 7, and the
// spare cells where pieces wait beside the board.
struct Grid {
    int columns;
    int rows;
    int spareCells;

    static constexpr int kFewestColumns = 2;
    static constexpr int kMostColumns = 5;
    static constexpr int kFewestRows = 2;
    static constexpr int kMostRows = 7;

    constexpr bool operator==(const Grid&) const = default;
    constexpr int pieces() const { return columns * rows; }
    constexpr int cells() const { return pieces() + spareCells; }
    constexpr bool isPlayable() const
    {
        return columns >= kFewestColumns && columns <= kMostColumns && rows >= kFewestRows && rows <= kMostRows
               && spareCells >= 1;
    }
};

// What a move came to. Completed comes only from the move that puts the last
// piece in its place: a complete board has every piece at home and its spare
// cells empty, so the next move can only take a piece out again.
enum class MoveOutcome { Refused, Moved, Completed };

// One round of a puzzle, as both puzzles of the game play it: a picture cut
// into a grid, its pieces dealt onto the board cells, and spare cells beside
// them. Cells count from 0: the board cells first, row by row, then the
// spare cells. Piece n (1 … pieces) belongs in cell n − 1; 0 is no piece.
// The round holds numbers only: the windows show the pieces and ask the
// player what comes next. AllRight and PictureNo are the windows' own
// variables of the round; they keep their values between rounds.
class Round {
public:
    using Pieces = std::vector<std::int16_t>;

    // A grid that is not playable is a fault of the program: it throws
    // std::invalid_argument. The grid a round is made with is the one its
    // puzzle was designed at.
    explicit Round(Grid grid);

    const Grid& grid() const { return grid_; }
    const Grid& designedGrid() const { return designed_; }
    bool isDesigned() const { return grid_ == designed_; }
    // Cuts the picture into another grid (throwing, as the constructor does,
    // for one that is not playable): every cell empty until the next deal or
    // assembled view.
    void resize(Grid grid);
    int pieceCount() const { return grid_.pieces(); }
    int spareCount() const { return grid_.spareCells; }
    int cellCount() const { return int(cells_.size()); }
    bool contains(int cell) const { return cell >= 0 && cell < cellCount(); }
    bool isSpare(int cell) const { return cell >= grid_.pieces(); }
    int row(int cell) const { return cell / grid_.columns; }
    int column(int cell) const { return cell % grid_.columns; }

    // The piece in a cell, 0 when it is empty.
    std::int16_t piece(int cell) const { return cells_[std::size_t(cell)]; }
    bool isEmpty(int cell) const { return piece(cell) == 0; }
    static int homeOf(int piece) { return piece - 1; }
    bool isInPlace(int cell) const { return homeOf(piece(cell)) == cell; }
    bool isComplete() const;

    // Entry i: the piece in cell i, 0 for none.
    const Pieces& CellPieces() const { return cells_; }
    // Entry i: the piece the last deal (or the assembled view) put in board cell i.
    const Pieces& PieceDeck() const { return deck_; }

    // Whether every piece is at home, as the last deal, move or assembled
    // view left the round.
    bool AllRight = false;
    // The picture in play, as the window numbers its pictures.
    std::int16_t PictureNo = 0;

    // The game's one deal for n pieces: a new order on the board cells
    // through the game's one shuffle, drawing Int(r × (n − 1)) + 1, with the
    // spare cells emptied. The shuffle's scratch counter stays in
    // matchCount, which the windows keep as a variable of their own. At the
    // designed grid a deal that happens to come out complete reports
    // nothing, as the game always did; at any other grid, where few pieces
    // make that likely, such a deal is dealt again, and after kMostDeals in a
    // row the first two board cells trade places, so a round never starts
    // complete.
    void deal(RandomSource& random, std::int16_t& matchCount);
    static constexpr int kMostDeals = 16;
    // Every piece in its own cell, as a deal in order would lay them out.
    void assemble();

    // A piece moves only from a cell that holds one into an empty cell.
    bool canMove(int from, int to) const;
    // The one move of the game, whether a drop, a key, a click or a tap asks
    // for it.
    MoveOutcome move(int from, int to);

private:
    void layOutDeck();

    Grid designed_;
    Grid grid_;
    Pieces cells_;
    Pieces deck_;
};

}  // namespace game
