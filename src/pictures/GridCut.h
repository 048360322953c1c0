#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

// A whole picture cut into any grid of the puzzles' ladders at run time, for
// the sizes the tree holds no piece files of. The pieces tile the picture
// exactly: the edges fall on whole pixels, at round(k × width / columns)
// across and round(k × height / rows) down, so that neighbours neither
// overlap nor leave a seam, and a side that does not divide evenly gives
// pieces that differ by a pixel at most.
namespace pictures {

// Edge k (0 … parts) of a side of `length` pixels cut into `parts`.
int gridEdge(int length, int parts, int k);

// Where the piece at column, row of a columns × rows grid lies in a whole
// picture of this size.
QRect gridPieceRect(QSize whole, int columns, int rows, int column, int row);

// Piece n (1 … columns × rows) is element n − 1, in reading order, as the
// puzzles number their pieces. None for a grid of no piece or a picture too
// small to give every piece a pixel.
QList<QImage> cutGrid(const QImage& whole, int columns, int rows);

}  // namespace pictures
