/*
 * Builds a mono 16-bit PCM WAVE file in memory: a 44-byte header of RIFF, fmt and data chunks,
 * then two bytes for each sample.
 */
#include "wav.h"

#include "littleendian.h"

namespace artgen {

QByteArray encodeWav(const QList<qint16>& samples, int sampleRate)
{
    constexpr quint16 kBytesPerSample = 2;
    const quint32 dataBytes = quint32(samples.size()) * kBytesPerSample;
    QByteArray out;
    out.reserve(qsizetype(44 + dataBytes));
    out.append("RIFF", 4);
    // The RIFF size counts what follows it: 36 header bytes plus the data, so 1000 samples give
    // 2036.
    put32(out, 36 + dataBytes);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, quint32(sampleRate));
    put32(out, quint32(sampleRate) * kBytesPerSample);
    put16(out, kBytesPerSample);
    put16(out, 16);
    out.append("data", 4);
    put32(out, dataBytes);
    for (qint16 s : samples)
        put16(out, quint16(s));
    return out;
}

}  // namespace artgen
