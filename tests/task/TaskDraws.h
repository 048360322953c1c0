#pragma once

#include "support/Scripted.h"

// The ranges of the song task's shuffles.
inline constexpr ShuffleRange kOrderDraws{0, 9};
inline constexpr ShuffleRange kDeckDraws{1, 24};
