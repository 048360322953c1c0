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

// The state of the puzzle window behind its cells: a round of the game on
// the picture in play, and the folders of the pictures. It holds no widget,
// shows nothing and asks no question (the window's view of the round does),
// and its random source can be scripted. The variables are the window's own
// and keep their values while the window is unloaded.
class PuzzleBoard : public game::Round {
public:
    explicit PuzzleBoard(RandomSource& random);

    void setRandomSource(RandomSource& random) { random_ = &random; }
    RandomSource& randomSource() const { return *random_; }

    std::int16_t MatchCount = 0;
    std::int16_t DropIndex = 0;
    std::array<QString, kPictures> PictureDirs;

    // Fills PictureDirs from the program's folder.
    void setPictureDirs(const QString& appPath);

    // A new random order into PieceDeck and CellPieces, and AllRight from it.
    void LoadNumerPicture();
    // Deals the picture nomer, which it leaves unchanged, and makes it the
    // picture in play. A deal that happens to come out complete is not
    // reported.
    void LoadZernitaPicture(std::int16_t& nomer);
    // Every piece into its own cell; the window asks its question after it,
    // always.
    void AssembledView();

    // The file of piece `piece` of a picture; piece 0 is the whole picture.
    QString pieceFile(int pictureNo, int piece) const;

private:
    RandomSource* random_;
};

}  // namespace puzzle
