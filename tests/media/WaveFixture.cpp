/*
 * Writes the wave files the media tests play. One is a PCM file with a 44-byte header holding a
 * 440 Hz sine tone; the other has a header of the right shape followed by random bytes.
 * toneSamples produces the little-endian sample data, writeToneWave wraps it in RIFF, fmt and data
 * chunks, and both writers pass their bytes to writeFile.
 */
#include "media/WaveFixture.h"

#include <QDataStream>
#include <QFile>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace media_testing {
namespace {

QByteArray toneSamples(int milliseconds)
{
    // For example, 1000 ms gives 22050 frames, which is 44100 bytes of samples.
    const int frames = kToneRate * milliseconds / 1000;
    QByteArray samples;
    QDataStream out(&samples, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < frames; ++i)
        out << qint16(std::lround(kToneAmplitude * std::sin(2 * std::numbers::pi * 440 * i / kToneRate)));
    return samples;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Fails both when the file cannot be opened and when fewer bytes were written than given.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

bool writeToneWave(const QString& path, int milliseconds)
{
    const QByteArray samples = toneSamples(milliseconds);
    QByteArray wave;
    QDataStream out(&wave, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the fmt chunk
    // and 8 for the data chunk header, plus the samples.
    out << quint32(36 + samples.size());
    out.writeRawData("WAVE", 4);
    out.writeRawData("fmt ", 4);
    const quint16 channels = 1;
    const quint16 bytesPerFrame = 2;
    // The fields are a chunk length of 16, format 1 (PCM), 1 channel, the rate, a byte rate of
    // 22050×2=44100, a block align of 2 and 16 bits per sample.
    out << quint32(16) << quint16(1) << channels << quint32(kToneRate) << quint32(kToneRate * bytesPerFrame)
        << bytesPerFrame << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples.size());
    out.writeRawData(samples.constData(), samples.size());
    return writeFile(path, wave);
}

bool writeBrokenWave(const QString& path)
{
    QByteArray wave("RIFF\x10\x27\x00\x00WAVE", 12);
    // The fixed seed makes the noise the same bytes on every run.
    QRandomGenerator noise(7);
    for (int i = 0; i < 10000; ++i)
        wave += char(noise.bounded(256));
    return writeFile(path, wave);
}

}  // namespace media_testing
