#pragma once

#include <QByteArray>
#include <QString>

namespace files {

// Ten minutes of CD-quality sound, two channels of 16 bits at 44.1 kHz, and
// room for the header: far more than a song, and the media framework holds no
// more than that in memory for a file it is given.
inline constexpr qint64 kMaxWaveBytes = 10LL * 60 * 44100 * 2 * 2 + 64 * 1024;

// How much of the file's beginning waveProblem looks at.
inline constexpr qint64 kWaveHeadBytes = 64 * 1024;

// What is wrong with a wave file, told from its first bytes and its whole
// size, checked before the player opens it: the player reads a file whole,
// plays half of a cut one without a word and tells its problems in English.
// The reason in Russian, to follow the file's name; empty when it may play.
QString waveProblem(const QByteArray& head, qint64 fileSize);

}  // namespace files
