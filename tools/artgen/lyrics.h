#pragma once
// The sing-along timings that the game reads beside the song.

#include <QByteArray>

namespace artgen {

struct Score;

// The sing-along timings as enhanced LRC: every sung line starts with its
// [mm:ss.xx] time and carries a <mm:ss.xx> mark before each syllable, when its
// note begins; an empty timed line marks where the singing pauses for
// instrumental bars or ends.
QByteArray encodeLyrics(const Score& score);

}  // namespace artgen
