/*
 * Puts a game round on the random source it was given and on the picture folders: a deal goes
 * through that source with MatchCount before PictureNo is set, and the assembled view is the
 * round's own assemble.
 */
#include "puzzle/PuzzleBoard.h"

#include "assets/AssetPaths.h"

namespace puzzle {

PuzzleBoard::PuzzleBoard(RandomSource& random) : Round(kGrid), random_(&random) {}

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

void PuzzleBoard::LoadZernitaPicture(std::int16_t& nomer)
{
    LoadNumerPicture();
    PictureNo = nomer;
}

void PuzzleBoard::AssembledView()
{
    assemble();
}

}  // namespace puzzle
