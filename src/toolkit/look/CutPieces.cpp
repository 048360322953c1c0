/*
 * Cuts a puzzle's whole picture into a grid of columns by rows at run time, after scaling it to
 * the board's pixels. When sharp is set and a readable double-size sibling exists, that sibling is
 * scaled to twice the board and cut the same way. An unreadable whole picture returns no pieces,
 * with problem set. An unreadable sibling only prints a note.
 */
#include "toolkit/look/CutPieces.h"

#include "assets/AssetPaths.h"
#include "files/Picture.h"
#include "pictures/GridCut.h"

#include <cstdio>

namespace toolkit {
namespace {

QList<QImage> cutWhole(QImage whole, QSize size, int columns, int rows)
{
    // Scaling happens only when the size differs, and the aspect ratio is ignored, so a picture of
    // other proportions is stretched to fill the board.
    if (whole.size() != size)
        whole = whole.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return pictures::cutGrid(whole, columns, rows);
}

}  // namespace

CutPieces cutPieces(const QString& wholePath, QSize boardPixels, int columns, int rows, bool sharp)
{
    CutPieces cut;
    cut.file = assets::locate(wholePath);
    QImage whole;
    cut.problem = files::readPicture(cut.file, &whole);
    if (!cut.problem.isEmpty())
        return cut;
    const QList<QImage> small = cutWhole(std::move(whole), boardPixels, columns, rows);
    QList<QImage> twice;
    const QString twiceFile = assets::twiceSibling(cut.file);
    if (sharp && !twiceFile.isEmpty()) {
        QImage big;
        // A damaged double-size picture costs sharpness, not the game.
        if (const QString problem = files::readPicture(twiceFile, &big); problem.isEmpty())
            twice = cutWhole(std::move(big), boardPixels * 2, columns, rows);
        else
            std::fprintf(stderr, "zernita: картинка «%s» не читается (%s), рисуется обычная\n", qPrintable(twiceFile),
                         qPrintable(problem));
    }
    cut.pieces.reserve(std::size_t(small.size()));
    for (qsizetype n = 0; n < small.size(); ++n)
        cut.pieces.push_back(Artwork::withTwice(QPixmap::fromImage(small[n]),
                                                n < twice.size() ? QPixmap::fromImage(twice[n]) : QPixmap()));
    return cut;
}

}  // namespace toolkit
