#pragma once
// The song's wave file, as the game's player reads it.

#include <QByteArray>
#include <QList>

namespace artgen {

// A RIFF WAVE file of mono 16-bit PCM samples at the given rate.
QByteArray encodeWav(const QList<qint16>& samples, int sampleRate);

}  // namespace artgen
