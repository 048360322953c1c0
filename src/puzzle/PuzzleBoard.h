#pragma once

#include "assets/PuzzlePictures.h"
#include "game/Round.h"
#include "game/Shuffle.h"

#include <QString>

#include <array>
#include <cstdint>

namespace puzzle {

// Cells 0 … 34 are the board, five to a row; cells 35 … 42 are the spare
// places beside it. Piece n belongs in cell n − 1; piece 0 is no piece.
constexpr int kBoardCells = 35;
constexpr int kSpareCells = 8;
constexpr int kCells = kBoardCells + kSpareCells;
constexpr int kColumns = 5;
constexpr int kPictures = assets::kPuzzlePictures;
constexpr game::Grid kGrid{kColumns, kBoardCells / kColumns, kSpareCells};

// The eight pictures, in the order of the choice screen: the caption of the
// frame and the folder beside the program that holds "0.jpg" and the pieces.
using assets::pictureCaption;
using assets::pictureFolder;

// What the board needs of the window's picture cells (p1) and of the example
// picture.
class PuzzleCells {
public:
    virtual ~PuzzleCells() = default;
    // Loads the picture file into a cell; a file that cannot be read ends the program.
    virtual void loadPiece(int cell, const QString& file) = 0;
    virtual void loadExample(const QString& file) = 0;
    virtual void clear(int cell) = 0;
    // The picture of `from` now shows in `to`, and `from` shows none.
    virtual void movePicture(int from, int to) = 0;
    // Readies a cell to take part in moves; the window knows how.
    virtual void setUpDrag(int cell) = 0;
};

// The state of the puzzle window behind its cells: a round of the game on
// the picture in play, shown through the cells the window lends it. It holds
// no widget and asks no question, and its random source can be scripted. The
// variables are the window's own and keep their values while the window is
// unloaded.
class PuzzleBoard : public game::Round {
public:
    PuzzleBoard(PuzzleCells& cells, RandomSource& random);

    void setRandomSource(RandomSource& random) { random_ = &random; }
    RandomSource& randomSource() const { return *random_; }

    std::int16_t MatchCount = 0;
    std::int16_t DropIndex = 0;
    std::array<QString, kPictures> PictureDirs;

    // Fills PictureDirs from the program's folder.
    void setPictureDirs(const QString& appPath);

    // A new random order into PieceDeck and CellPieces, and AllRight from
    // it; touches no picture.
    void LoadNumerPicture();
    // Deals and displays the picture nomer, which it leaves unchanged. A deal
    // that happens to come out complete is not reported.
    void LoadZernitaPicture(std::int16_t& nomer);
    // Every piece into its own cell, shown; the window asks its question
    // after it, always.
    void AssembledView();
    // The one move of a piece, whether a drop, a key or a click makes it: the
    // round decides, the cells follow. Completed when this move finished the
    // picture.
    game::MoveOutcome movePiece(int from, int to);

    // The file of piece `piece` of the picture in play.
    QString pieceFile(int pictureNo, int piece) const;

private:
    void showDeck(std::int16_t nomer, bool withExample);

    PuzzleCells& cells_;
    RandomSource* random_;
};

}  // namespace puzzle
