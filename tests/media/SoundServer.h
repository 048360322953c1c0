#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The private sound server of scripts/sound-server.sh, as seen by a test.
namespace media_testing {

// Why the tests cannot use the server; empty when it answers.
QString soundServerProblem();

// The server's indexes of the streams this process is playing.
QList<int> streamsOfThisProcess();

// Those of them the server is playing: a paused song's stream is corked
// there, and a stopped or closed one is gone.
QList<int> soundingStreamsOfThisProcess();

// Raw mono 16-bit samples at kToneRate of one stream, over the given time.
QByteArray recordStream(int index, int milliseconds);

// Everything the server plays, as raw mono 16-bit samples at kToneRate,
// until a sample reaches level or the time is up.
QByteArray recordServerUntilLoud(int level, int timeoutMs);

// The loudest sample of a raw recording.
int peak(const QByteArray& samples);

}  // namespace media_testing
