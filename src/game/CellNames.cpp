/*
 * Builds the Russian words a screen reader says for the cells of a Round and for the steps of its
 * cell cursor. Rows, places and spare cells are numbered from 1, as a child counts.
 */
#include "game/CellNames.h"

namespace game {
namespace {

// «ряда 3, места 1»: where a piece belongs, as the end of a sentence.
QString homeOfPiece(const Round& board, int cell)
{
    // The row and column come from the home cell, not the current one: with 3 columns, piece 5 has
    // home 4, which reads «ряда 2, места 2».
    const int home = Round::homeOf(board.piece(cell));
    return QStringLiteral("ряда %1, места %2").arg(board.row(home) + 1).arg(board.column(home) + 1);
}

QString contents(const Round& board, int cell)
{
    if (board.isEmpty(cell))
        return QStringLiteral("пусто");
    if (board.isInPlace(cell))
        return QStringLiteral("кусочек на своём месте");
    return QStringLiteral("кусочек для %1").arg(homeOfPiece(board, cell));
}

}  // namespace

QString pieceCellName(const Round& board, int cell)
{
    // Spare cells are numbered from the first cell after the board: with 12 pieces, cell 12 is
    // «Запасная ячейка 1».
    const QString where = board.isSpare(cell)
                              ? QStringLiteral("Запасная ячейка %1").arg(cell - board.pieceCount() + 1)
                              : QStringLiteral("Ряд %1, место %2").arg(board.row(cell) + 1).arg(board.column(cell) + 1);
    return QStringLiteral("%1: %2").arg(where, contents(board, cell));
}

QString moveAnnouncement(const Round& board, const CursorStep& step)
{
    switch (step.kind) {
    // The picked-up piece still sits in step.cell, so its home can be read from there.
    case CursorStep::PickedUp:
        return QStringLiteral("Взят кусочек для %1").arg(homeOfPiece(board, step.cell));
    case CursorStep::Placed:
        // The board already shows the move, so step.cell holds the placed piece.
        if (board.isInPlace(step.cell))
            return QStringLiteral("Кусочек на своём месте");
        if (board.isSpare(step.cell))
            return QStringLiteral("Кусочек положен в запасную ячейку %1").arg(step.cell - board.pieceCount() + 1);
        return QStringLiteral("Кусочек положен на ряд %1, место %2")
            .arg(board.row(step.cell) + 1)
            .arg(board.column(step.cell) + 1);
    case CursorStep::PutBack:
        return QStringLiteral("Кусочек возвращён");
    case CursorStep::Refused:
        // An occupied target is named as the reason; an empty one gets only the plain refusal.
        return board.isEmpty(step.cell) ? QStringLiteral("Сюда нельзя") : QStringLiteral("Сюда нельзя: ячейка занята");
    // Any other step, such as a cursor move, yields an empty string, so nothing is said.
    default:
        return QString();
    }
}

}  // namespace game
