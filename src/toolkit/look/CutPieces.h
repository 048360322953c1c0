#pragma once

#include "toolkit/look/Artwork.h"

#include <QSize>
#include <QString>

#include <vector>

namespace toolkit {

// The pieces of a puzzle at a size the tree holds no piece files of, cut at
// run time from the whole picture: made the board's size first (a teacher's
// own picture may be another), so that each piece fills its cell as a piece
// of the designed size does, and, where the screen enlarges the board, cut
// from the double-size sibling too, so that big pieces stay sharp.
struct CutPieces {
    // Piece n is element n − 1; none when the whole picture does not read.
    std::vector<Artwork> pieces;
    // The whole picture's file as found, and what is wrong with it.
    QString file;
    QString problem;
};

CutPieces cutPieces(const QString& wholePath, QSize boardPixels, int columns, int rows, bool sharp);

}  // namespace toolkit
