#pragma once

#include <QString>

namespace media_testing {

// A 440 Hz tone, mono, 16-bit, 22050 Hz, loud enough to find in a recording.
constexpr int kToneRate = 22050;
constexpr int kToneAmplitude = 8000;
bool writeToneWave(const QString& path, int milliseconds);

// A proper wave header followed by noise: it passes a look at the header and
// fails only once the player decodes it.
bool writeBrokenWave(const QString& path);

}  // namespace media_testing
