#include "puzzle/PuzzleBoard.h"

#include "assets/AssetPaths.h"

namespace puzzle {

PuzzleBoard::PuzzleBoard(PuzzleCells& cells, RandomSource& random) : Round(kGrid), cells_(cells), random_(&random) {}

void PuzzleBoard::setPictureDirs(const QString& appPath)
{
    for (int i = 0; i < kPictures; ++i)
        PictureDirs[i] = assets::path(appPath, pictureFolder(i));
}

QString PuzzleBoard::pieceFile(int pictureNo, int piece) const
{
    return PictureDirs[pictureNo] + assets::pieceFileName(piece);
}

void PuzzleBoard::LoadNumerPicture()
{
    deal(*random_, MatchCount);
}

void PuzzleBoard::showDeck(std::int16_t nomer, bool withExample)
{
    for (int i = 0; i < kCells; ++i) {
        if (i < kBoardCells)
            cells_.loadPiece(i, pieceFile(nomer, PieceDeck()[std::size_t(i)]));
        if (i == 0 && withExample)
            cells_.loadExample(pieceFile(nomer, 0));
        if (i >= kBoardCells)
            cells_.clear(i);
        cells_.setUpDrag(i);
    }
}

void PuzzleBoard::LoadZernitaPicture(std::int16_t& nomer)
{
    LoadNumerPicture();
    showDeck(nomer, true);
    PictureNo = nomer;
}

void PuzzleBoard::AssembledView()
{
    assemble();
    // The example already shows this picture.
    showDeck(PictureNo, false);
}

game::MoveOutcome PuzzleBoard::movePiece(int from, int to)
{
    const game::MoveOutcome outcome = move(from, to);
    if (outcome == game::MoveOutcome::Refused)
        return outcome;
    cells_.movePicture(from, to);
    return outcome;
}

}  // namespace puzzle
