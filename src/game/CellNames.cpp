#include "game/CellNames.h"

namespace game {
namespace {

QString contents(const Board& board, int cell)
{
    if (board.isEmpty(cell))
        return QStringLiteral("пусто");
    if (board.isInPlace(cell))
        return QStringLiteral("кусочек на своём месте");
    const int home = Board::homeOf(board.piece(cell));
    return QStringLiteral("кусочек для ряда %1, места %2").arg(board.row(home) + 1).arg(board.column(home) + 1);
}

}  // namespace

QString pieceCellName(const Board& board, int cell)
{
    const QString where = board.isSpare(cell)
                              ? QStringLiteral("Запасная ячейка %1").arg(cell - board.shape().boardCells + 1)
                              : QStringLiteral("Ряд %1, место %2").arg(board.row(cell) + 1).arg(board.column(cell) + 1);
    return QStringLiteral("%1: %2").arg(where, contents(board, cell));
}

}  // namespace game
