/*
 * Checks the head of a WAVE file before it is played. waveProblem walks the RIFF chunks, validates
 * the "fmt " description through formatProblem, and stops at the first "data" chunk. That chunk
 * must follow the description and fit within fileSize. head needs to hold only the chunks up to
 * the data chunk's header, because the sound itself is measured against fileSize. The result is
 * empty when the file will do; otherwise it is the problem in Russian.
 */
#include "files/WaveHeader.h"

#include <QtEndian>

#include <optional>

namespace files {
namespace {

struct Format {
    quint16 tag;
    quint16 channels;
    quint32 rate;
    quint32 byteRate;
    quint16 blockAlign;
    quint16 bitsPerSample;
};

constexpr quint16 kPcm = 1;
constexpr quint16 kFloat = 3;
constexpr quint16 kExtensible = 0xFFFE;

// No bounds check here; every caller first makes sure the bytes are present.
quint16 u16(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

Format readFormat(const QByteArray& head, qint64 at)
{
    return {u16(head, at),     u16(head, at + 2),  u32(head, at + 4),
            u32(head, at + 8), u16(head, at + 12), u16(head, at + 14)};
}

QString formatProblem(const Format& f)
{
    if (f.tag != kPcm && f.tag != kFloat && f.tag != kExtensible)
        return QStringLiteral("испорчен или сжат: неизвестный способ записи звука (%1)").arg(f.tag);
    if (f.channels < 1 || f.channels > 8)
        return QStringLiteral("испорчен: каналов звука %1").arg(f.channels);
    if (f.rate < 8000 || f.rate > 192000)
        return QStringLiteral("испорчен: частота %1 Гц").arg(f.rate);
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16 && f.bitsPerSample != 24 && f.bitsPerSample != 32)
        return QStringLiteral("испорчен: %1 бит на отсчёт").arg(f.bitsPerSample);
    // The derived sizes must agree: 2 channels at 16 bits need blockAlign 4, and at 44100 Hz they
    // need byteRate 176400.
    if (f.blockAlign != f.channels * f.bitsPerSample / 8 || f.byteRate != f.rate * f.blockAlign)
        return QStringLiteral("испорчен: размеры в описании звука не сходятся");
    return {};
}

}  // namespace

QString waveProblem(const QByteArray& head, qint64 fileSize)
{
    if (fileSize > kMaxWaveBytes)
        return QStringLiteral("слишком велик для песни (%1 МБ, больше десяти минут звука)")
            .arg(fileSize / (1024 * 1024));
    if (head.size() < 12 || !head.startsWith("RIFF") || head.sliced(8, 4) != "WAVE")
        return QStringLiteral("не является звуковым файлом WAVE");

    // The chunks follow one another, each an id, its length and its body,
    // padded to an even length; the description must come before the sound.
    std::optional<Format> format;
    // Each step advances at least 8 bytes, so the loop always reaches the end of head.
    for (qint64 at = 12;;) {
        // Junk after the magic reads as chunks of any length, and lands past
        // the beginning at once.
        if (at + 8 > head.size())
            return QStringLiteral("испорчен или обрезан: звук в нём не найден");
        const QByteArray id = head.sliced(at, 4);
        // The length is widened from 32 bits, so adding it to offsets cannot overflow.
        const qint64 length = u32(head, at + 4);
        const qint64 body = at + 8;
        if (id == "fmt ") {
            // Only the first 16 bytes of the description are read; any extension after them is
            // skipped along with the rest of the chunk.
            if (length < 16 || body + 16 > head.size())
                return QStringLiteral("испорчен: неполное описание звука");
            format = readFormat(head, body);
            if (QString problem = formatProblem(*format); !problem.isEmpty())
                return problem;
        } else if (id == "data") {
            if (!format)
                return QStringLiteral("испорчен: звук записан до его описания");
            if (length == 0)
                return QStringLiteral("испорчен: в нём нет звука");
            // The end of the sound is checked against the whole file's size, not just the bytes in
            // head.
            if (body + length > fileSize)
                return QStringLiteral("обрезан: звука заявлено %1 байт, а в файле %2")
                    .arg(length)
                    .arg(qMax<qint64>(fileSize - body, 0));
            return {};
        }
        // A chunk of length 17 at offset 12 puts the next chunk at 12 + 8 + 17 + 1 = 38.
        at = body + length + (length & 1);
    }
}

}  // namespace files
