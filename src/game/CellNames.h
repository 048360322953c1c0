#pragma once

#include "game/Board.h"

#include <QString>

namespace game {

// What a screen reader says for a cell of a puzzle board: where the cell is
// and what it holds, in words a child knows («Ряд 2, место 3: пусто»).
QString pieceCellName(const Board& board, int cell);

}  // namespace game
