/*
 * Computes the whole-pixel edges of a grid over a picture and copies each cell out in reading
 * order. gridPieceRect takes two consecutive gridEdge values as a cell's first pixel and one past
 * its last.
 */
#include "pictures/GridCut.h"

namespace pictures {

// E.g. length 10, parts 3: edges (2k·10 + 3) / 6 give 0, 3, 7, 10, so the widths are 3, 4, 3. The
// qint64 keeps 2·k·length from overflowing.
int gridEdge(int length, int parts, int k)
{
    // round(k × length / parts), halves upward, in whole numbers.
    return int((2 * qint64(k) * length + parts) / (2 * qint64(parts)));
}

QRect gridPieceRect(QSize whole, int columns, int rows, int column, int row)
{
    const int left = gridEdge(whole.width(), columns, column);
    const int top = gridEdge(whole.height(), rows, row);
    return QRect(QPoint(left, top),
                 QPoint(gridEdge(whole.width(), columns, column + 1) - 1, gridEdge(whole.height(), rows, row + 1) - 1));
}

QList<QImage> cutGrid(const QImage& whole, int columns, int rows)
{
    QList<QImage> pieces;
    if (columns < 1 || rows < 1 || whole.width() < columns || whole.height() < rows)
        return pieces;
    pieces.reserve(qsizetype(columns) * rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            pieces.append(whole.copy(gridPieceRect(whole.size(), columns, rows, column, row)));
    return pieces;
}

}  // namespace pictures
