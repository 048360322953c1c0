// Feeds arbitrary bytes to the reader of the song's timings file, then asks
// the timings what is lit at every moment they change: a file the reader
// accepts must give a song that can be played through to its end.
#include "task/SongTimings.h"

#include <cstddef>
#include <cstdint>

namespace {

// Two lines of the game's song and one of a made-up one, so that the seeds
// reach both a matching line and a pause.
const QStringList kSong
    = {QStringLiteral("Солнце встало над рекой,"), QStringLiteral("Крокодильчик вышел в сад,"), QStringLiteral("Ау")};

// A file may list no more changes than it has bytes: more would mean a loop.
constexpr int kMaxChanges = 4 * int(singalong::kMaxFileBytes);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString problem;
    const singalong::SongTimings timings = singalong::SongTimings::parse(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), kSong, &problem);
    if (timings.isEmpty() == problem.isEmpty())
        __builtin_trap();  // timings or a reason, never both or neither
    qint64 ms = 0;
    for (int changes = 0; ms >= 0; ++changes) {
        if (changes > kMaxChanges)
            __builtin_trap();
        const singalong::SungPlace place = timings.at(ms);
        if (place.isLit() && (place.line >= kSong.size() || place.sungEnd > kSong.at(place.line).size()))
            __builtin_trap();
        const qint64 next = timings.nextChange(ms);
        if (next >= 0 && next <= ms)
            __builtin_trap();  // time only moves on
        ms = next;
    }
    return 0;
}
