#pragma once

#include "game/CellCursor.h"
#include "game/Round.h"

#include <QString>

namespace game {

// What a screen reader says for a cell of a puzzle board: where the cell is
// and what it holds, in words a child knows («Ряд 2, место 3: пусто»).
QString pieceCellName(const Round& board, int cell);

// What a screen reader says after a step of the cell cursor on a puzzle board,
// the board as the step left it («Кусочек положен в запасную ячейку 5»); empty
// for a step that only moves the cursor.
QString moveAnnouncement(const Round& board, const CursorStep& step);

}  // namespace game
