#pragma once
// The synthesiser that plays the score: the tune, an "oom-pah"
// accompaniment with a soft drum, and a small room around them.

#include "instruments.h"

#include <QList>

namespace artgen {

struct Score;

// Mono 16-bit PCM samples of the whole song at kSampleRate.
QList<qint16> synthesise(const Score& score);

}  // namespace artgen
