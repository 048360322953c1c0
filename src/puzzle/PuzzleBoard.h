#pragma once

#include "game/Shuffle.h"
#include "toolkit/DragDrop.h"

#include <QPixmap>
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
constexpr int kPictures = 8;

// The eight pictures, in the order of the choice screen: the caption of the
// frame and the folder beside the program that holds "0.jpg" and the pieces.
QString pictureCaption(int choice);
QString pictureFolder(int choice);

// The question after a completed picture.
QString successPrompt();
QString messageTitle();

// What the board needs of the window's picture cells (p1) and of the example
// picture. Emptiness is what the cell shows, not what the board believes it
// holds, so the board asks the cells.
class PuzzleCells {
public:
    virtual ~PuzzleCells() = default;
    // Loads the picture file into a cell; a file that cannot be read ends the program.
    virtual void loadPiece(int cell, const QString& file) = 0;
    virtual void loadExample(const QString& file) = 0;
    virtual void clear(int cell) = 0;
    virtual bool isEmpty(int cell) const = 0;
    virtual QPixmap picture(int cell) const = 0;
    virtual void show(int cell, const QPixmap& picture) = 0;
    // The drag setup: the cell starts no drag by itself and takes drops.
    virtual void setUpDrag(int cell) = 0;
};

// The state of the puzzle window behind its cells, and the rules that deal,
// move and check the pieces. It holds no widget: the window lends it its
// cells, and its random source can be scripted. The variables are the
// window's own and keep their values while the window is unloaded.
class PuzzleBoard {
public:
    PuzzleBoard(PuzzleCells& cells, RandomSource& random);

    void setRandomSource(RandomSource& random) { random_ = &random; }
    RandomSource& randomSource() const { return *random_; }

    std::array<std::int16_t, kCells> CellPieces{};
    std::array<std::int16_t, kBoardCells + kSpareCells + 1> PieceDeck{};  // 0 … 43
    std::int16_t MatchCount = 0;
    bool AllRight = false;
    std::int16_t PictureNo = 0;
    std::int16_t DropIndex = 0;
    std::array<QString, kPictures> PictureDirs;

    // Fills PictureDirs from the program's folder.
    void setPictureDirs(const QString& appPath);

    // A new random order into PieceDeck and CellPieces; touches no picture.
    void LoadNumerPicture();
    // AllRight from CellPieces; shows nothing.
    void AllRightMakePicture();
    // Deals and displays the picture nomer, which it leaves unchanged.
    void LoadZernitaPicture(std::int16_t& nomer);
    // The success message when the picture is complete, and the answer's effect.
    void LoadMasage();
    // Every piece into its own cell, then the check and the message.
    void AssembledView();

    // The three steps of a move, as the drag of the cells delivers them.
    void dragStart(int source, toolkit::DataObject& data, toolkit::DropEffect& allowed);
    void drop(int target, const toolkit::DataObject& data, toolkit::DropEffect& effect);
    void dragComplete(int source, toolkit::DropEffect effect);
    // Whether a drop on target would be taken, for the pointer while the drag moves.
    bool wouldAccept(int target, const toolkit::DataObject& data) const;

    // The file of piece `piece` of the picture in play.
    QString pieceFile(int pictureNo, int piece) const;

private:
    void showDeck(std::int16_t nomer, bool withExample);

    PuzzleCells& cells_;
    RandomSource* random_;
};

}  // namespace puzzle
