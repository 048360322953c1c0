/*
 * Checks waveProblem, which judges a WAVE header against the size of the file it came from and
 * returns an empty string when the sound may play, or a Russian phrase naming the first thing
 * wrong. Headers are built by the damaged helpers or assembled here from RIFF chunks, so that
 * chunk order, odd lengths and cut-off files can be set up freely. Each data row pairs a header
 * with a file size and the phrase its message must contain.
 */
#include "files/WaveHeader.h"
#include "support/DamagedFiles.h"

#include <QtTest>

using damaged::silentWave;
using damaged::WaveFormat;
using damaged::waveHeader;
using files::waveProblem;

namespace {

QByteArray chunk(const QByteArray& id, const QByteArray& body)
{
    // A RIFF chunk: four-byte id, little-endian body size, body, then one zero byte when the size
    // is odd; the stated size leaves that pad out.
    QByteArray out = id;
    damaged::putLittle32(out, quint32(body.size()));
    out += body;
    if (body.size() % 2)
        out += '\0';
    return out;
}

// A wave file of the given chunks, behind its magic.
QByteArray riff(const QList<QByteArray>& chunks)
{
    QByteArray body = "WAVE";
    for (const QByteArray& c : chunks)
        body += c;
    QByteArray out = "RIFF";
    // The RIFF size counts everything after itself: "WAVE" and all the chunks.
    damaged::putLittle32(out, quint32(body.size()));
    return out + body;
}

QByteArray formatChunk(WaveFormat f)
{
    // Bytes 12 to 35 of the 44-byte header are the "fmt " chunk: its 8-byte id and size plus the
    // 16-byte description.
    return waveHeader(0, f).sliced(12, 24);
}

// A header whose description says byte rate and block size of its own.
QByteArray withSizes(quint32 byteRate, quint16 blockAlign)
{
    QByteArray wave = silentWave(400);
    // Byte rate sits at offset 28 and block size at 32. For CD sound they should be 44100 × 2 × 16
    // / 8 = 176400 and 4, so each withSizes row below gets exactly one of them wrong.
    qToLittleEndian(byteRate, wave.data() + 28);
    qToLittleEndian(blockAlign, wave.data() + 32);
    return wave;
}

}  // namespace

class WaveHeaderTest : public QObject {
    Q_OBJECT
private slots:
    void judgesTheHeaderAgainstTheFile_data();
    void judgesTheHeaderAgainstTheFile();
};

void WaveHeaderTest::judgesTheHeaderAgainstTheFile_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<qint64>("fileSize");  // -1: the head is the whole file
    QTest::addColumn<QString>("problem");  // empty: it may play

    const QByteArray cd = silentWave(4000);
    QTest::newRow("CD quality") << cd << qint64(-1) << "";
    // The braces give, in order, the format code, channels, sample rate and bits per sample.
    QTest::newRow("mono, 8 bits, 22 kHz") << silentWave(300, {1, 1, 22050, 8}) << qint64(-1) << "";
    QTest::newRow("32-bit float") << silentWave(800, {3, 2, 48000, 32}) << qint64(-1) << "";
    QTest::newRow("a list chunk of odd length before the sound")
        << riff({formatChunk({}), chunk("LIST", "INFOab c"), chunk("data", QByteArray(400, '\0'))}) << qint64(-1) << "";
    QTest::newRow("ten minutes, as long as may be")
        << waveHeader(10 * 60 * 44100 * 4) << qint64(files::kMaxWaveBytes) << "";

    QTest::newRow("empty") << QByteArray() << qint64(-1) << "не является звуковым файлом WAVE";
    QTest::newRow("text") << QByteArray("Это не звук, а текст.") << qint64(-1) << "не является звуковым файлом WAVE";
    QTest::newRow("an AVI") << QByteArray("RIFF\x10\0\0\0AVI LIST", 16) << qint64(-1)
                            << "не является звуковым файлом WAVE";
    // The file is 44 header bytes plus 200,000,000 of sound. 200,000,044 / 1,048,576 is about
    // 190.7, so the message shows 190.
    QTest::newRow("over ten minutes") << waveHeader(200'000'000) << qint64(200'000'044)
                                      << "слишком велик для песни (190 МБ";
    QTest::newRow("junk after the magic")
        << QByteArray("RIFF\x10\x27\0\0WAVE", 12) + QByteArray(3000, '\x9c') << qint64(-1) << "звук в нём не найден";
    QTest::newRow("only the magic") << cd.left(12) << qint64(-1) << "звук в нём не найден";
    QTest::newRow("no sound after the description") << riff({formatChunk({})}) << qint64(-1) << "звук в нём не найден";
    // The 4,044-byte file cut to 2,022 leaves 1,978 bytes after its 44-byte header, against the
    // 4,000 it claims.
    QTest::newRow("cut in half") << cd.left(cd.size() / 2) << qint64(-1)
                                 << "обрезан: звука заявлено 4000 байт, а в файле 1978";
    // Thirty bytes end inside the description, which runs to byte 35.
    QTest::newRow("cut in the description") << cd.left(30) << qint64(-1) << "неполное описание";
    QTest::newRow("sound before its description")
        << riff({chunk("data", QByteArray(40, '\0')), formatChunk({})}) << qint64(-1) << "звук записан до его описания";
    QTest::newRow("no sound") << waveHeader(0) << qint64(-1) << "в нём нет звука";
    QTest::newRow("compressed, MPEG") << silentWave(400, {0x55, 2, 44100, 16}) << qint64(-1)
                                      << "неизвестный способ записи звука (85)";
    QTest::newRow("no channels") << silentWave(400, {1, 0, 44100, 16}) << qint64(-1) << "каналов звука 0";
    QTest::newRow("nine channels") << silentWave(400, {1, 9, 44100, 16}) << qint64(-1) << "каналов звука 9";
    QTest::newRow("rate 0") << silentWave(400, {1, 2, 0, 16}) << qint64(-1) << "частота 0 Гц";
    QTest::newRow("rate 400 kHz") << silentWave(400, {1, 2, 400000, 16}) << qint64(-1) << "частота 400000 Гц";
    QTest::newRow("12 bits") << silentWave(400, {1, 2, 44100, 12}) << qint64(-1) << "12 бит на отсчёт";
    QTest::newRow("block size wrong") << withSizes(176400, 3) << qint64(-1) << "не сходятся";
    QTest::newRow("byte rate wrong") << withSizes(1000, 4) << qint64(-1) << "не сходятся";
}

void WaveHeaderTest::judgesTheHeaderAgainstTheFile()
{
    QFETCH(QByteArray, head);
    QFETCH(qint64, fileSize);
    QFETCH(QString, problem);
    // A negative size stands for the head's own length, as when the whole file has been read.
    const QString said = waveProblem(head, fileSize < 0 ? head.size() : fileSize);
    // No phrase expected means the answer must be exactly empty, not merely free of some phrase.
    if (problem.isEmpty())
        QCOMPARE(said, QString());
    else
        QVERIFY2(said.contains(problem), qPrintable(said));
}

QTEST_GUILESS_MAIN(WaveHeaderTest)
#include "test_wave_header.moc"
