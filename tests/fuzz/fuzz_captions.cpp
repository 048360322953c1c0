// Feeds arbitrary bytes to the reader of a parent's captions file: it must
// give eight captions that fit a frame, or a reason, never crash.
#include "pictures/Captions.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader takes a file name: one file, rewritten for every input.
    static const QTemporaryDir dir;
    static const QString file = dir.filePath(QStringLiteral("captions.txt"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || out.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        __builtin_trap();
    out.close();
    const pictures::Captions captions = pictures::readCaptions(file);
    if (captions.lines.size() != pictures::kSlots)
        __builtin_trap();
    if (captions.error.isEmpty()) {
        for (const QString& caption : captions.lines) {
            if (!pictures::captionProblem(caption).isEmpty())
                __builtin_trap();  // accepted, yet it would not fit its frame
        }
    }
    return 0;
}
