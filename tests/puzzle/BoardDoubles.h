#pragma once

#include "game/Shuffle.h"
#include "puzzle/PuzzleBoard.h"
#include "support/Scripted.h"

// The deal's draws: Int(r × 34) + 1.
inline constexpr ShuffleRange kDealDraws{1, 34};
