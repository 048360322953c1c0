#pragma once

#include "game/Ladder.h"
#include "toolkit/look/Artwork.h"

#include <QSizeF>
#include <QString>

namespace toolkit {

// The Russian name of a puzzle's size, as the screen reader and the voice say it.
QString sizeName(const game::LadderStep& step);

// A size drawn plainly, for a child who cannot read: its grid on a board of
// the puzzle's shape (columns across, rows down), the size in play on gold in
// a dark frame. Drawn at the cell's pixels and twice them, for a screen that
// enlarges it.
Artwork sizePicture(const game::LadderStep& step, QSizeF boardShape, QSize pixels, bool present);

}  // namespace toolkit
