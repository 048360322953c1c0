// The sing-along timings the generator writes beside the song: syllables cut
// as the score counts them, marks where the synthesiser plays the notes, and
// a file of the real score that the game reads back in full.
#include "lyrics.h"
#include "score.h"
#include "syllables.h"
#include "synth.h"
#include "task/SongTimings.h"

#include <QFile>
#include <QTest>

#include <algorithm>

namespace {

const QString kTree = QStringLiteral(ZERNITA_BIN_DIR);
const QString kScore = QStringLiteral(ZERNITA_SOURCE_DIR "/content/song.score");

// A score needs its ten sung lines; a test's own lines come first, then
// one-note lines make up the rest.
artgen::Score smallScore(const QString& phrases)
{
    QString text = phrases;
    const int sung = int(text.count(QStringLiteral("verse")));
    for (int i = sung; i < 10; ++i)
        text += QStringLiteral("\nverse | C4/2 | C | Да");
    return artgen::parseScore(QStringLiteral("small.score"), text.toUtf8());
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The seconds of sound in a wave file that the generator wrote: mono 16-bit
// samples after a 44-byte header.
double waveSeconds(const QByteArray& wav)
{
    return double(wav.size() - 44) / (2 * artgen::kSampleRate);
}

}  // namespace

class LyricsTest : public QObject {
    Q_OBJECT
private slots:
    void syllablesOfALine_data();
    void syllablesOfALine();
    void marksOfSmallScores_data();
    void marksOfSmallScores();
    void realSongTimings();
};

void LyricsTest::syllablesOfALine_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QStringList>("syllables");
    QTest::newRow("consonants between vowels") << QStringLiteral("Солнце встало над рекой,")
                                               << QStringList{"Солн", "це ", "вста", "ло ", "над ", "ре", "кой,"};
    QTest::newRow("soft sign, dash and a word without vowel")
        << QStringLiteral("Крокодильчик — добрый друг в саду")
        << QStringList{"Кро", "ко", "диль", "чик — ", "доб", "рый ", "друг в ", "са", "ду"};
    QTest::newRow("vowels side by side") << QStringLiteral("Мячик прыгает")
                                         << QStringList{"Мя", "чик ", "пры", "га", "ет"};
    QTest::newRow("a soft sign opening a syllable")
        << QStringLiteral("Вот друзья") << QStringList{"Вот ", "дру", "зья"};
    QTest::newRow("quotes around the line") << QStringLiteral("«Ау!»") << QStringList{"«А", "у!»"};
    QTest::newRow("no vowel at all") << QStringLiteral("Брр, хм") << QStringList{};
}

void LyricsTest::syllablesOfALine()
{
    QFETCH(QString, words);
    QFETCH(QStringList, syllables);
    QCOMPARE(artgen::syllables(words), syllables);
    QCOMPARE(artgen::syllableCount(words), syllables.size());
    if (!syllables.isEmpty())
        QCOMPARE(syllables.join(QString()), words);
}

void LyricsTest::marksOfSmallScores_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<QStringList>("lyrics");  // the first lines of the file

    // At 120 a beat is half a second, at 60 a whole one.
    QTest::newRow("a rest inside a line")
        << QStringLiteral("tempo 120\nverse | C4/1 r/1 D4/1 E4/1 | C C | Три кота\nplay | C4/2 | C |")
        << QStringList{"[00:00.00]<00:00.00>Три <00:01.00>ко<00:01.50>та", "[00:02.00]"};
    QTest::newRow("a rest before the first syllable")
        << QStringLiteral("tempo 120\nplay | C4/2 | C |\nverse | r/1.5 D4/0.5 E4/2 | C C | Ау")
        << QStringList{"[00:01.75]<00:01.75>А<00:02.00>у"};
    QTest::newRow("a dotted note") << QStringLiteral(
        "tempo 60\nverse | A4/1.5 G4/0.5 F4/2 | F C | Он был рад\nplay | C4/4 | C C |")
                                   << QStringList{"[00:00.00]<00:00.00>Он <00:01.50>был <00:02.00>рад", "[00:04.00]"};
    QTest::newRow("a tempo change") << QStringLiteral(
        "tempo 60\nplay | C4/2 | C |\nverse | C4/1 D4/1 | C | Куку\n"
        "tempo 120\nverse | E4/1 F4/1 | C | Ау\nplay | C4/2 | C |")
                                    << QStringList{"[00:02.00]<00:02.00>Ку<00:03.00>ку",
                                                   "[00:04.00]<00:04.00>А<00:04.50>у", "[00:05.00]"};
    QTest::newRow("times past a minute") << QStringLiteral(
        "tempo 60\nplay | C4/32 C4/30 | C C C C C C C C C C C C C C C C C C C C C C C C C C C "
        "C C C C |\nverse | r/0.25 C4/0.25 D4/1.5 | C | Ау")
                                         << QStringList{"[01:02.25]<01:02.25>А<01:02.50>у"};
}

void LyricsTest::marksOfSmallScores()
{
    QFETCH(QString, score);
    QFETCH(QStringList, lyrics);
    const QStringList written = QString::fromUtf8(artgen::encodeLyrics(smallScore(score))).split(QLatin1Char('\n'));
    QCOMPARE(written.mid(0, lyrics.size()), lyrics);
}

// The file in the tree, read by the game: the ten lines in sung order, a
// mark for every note of the line, always forward in time, and all of it
// before the song's wave ends.
void LyricsTest::realSongTimings()
{
    const artgen::Score score = artgen::loadScore(kScore);
    QCOMPARE(readAll(kTree + QStringLiteral("/ideaimg/3405m.lrc")), artgen::encodeLyrics(score));

    QString problem;
    const singalong::SongTimings timings
        = singalong::SongTimings::read(kTree + QStringLiteral("/ideaimg/3405m.lrc"), score.lines(), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QList<int> notesPerLine;
    for (const artgen::Phrase& p : score.phrases)
        if (p.sung())
            notesPerLine << int(std::count_if(p.melody.cbegin(), p.melody.cend(),
                                              [](const artgen::ScoreNote& n) { return n.midi >= 0; }));
    QList<int> lines;
    qint64 last = -1;
    for (const singalong::TimedLine& line : timings.lines()) {
        QVERIFY(line.startMs >= last);
        if (line.line < 0)
            continue;
        lines << line.line;
        QCOMPARE(line.syllables.size(), notesPerLine.value(line.line));
        QCOMPARE(line.syllables.first().startMs, line.startMs);
        for (const singalong::Syllable& s : line.syllables) {
            QVERIFY2(s.startMs > last, qPrintable(QStringLiteral("line %1 at %2 ms").arg(line.line).arg(s.startMs)));
            last = s.startMs;
        }
        QCOMPARE(line.syllables.last().end, int(score.lines().at(line.line).size()));
    }
    QCOMPARE(lines, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QVERIFY2(timings.lines().last().line < 0, "the singing never ends");
    const double wavSeconds = waveSeconds(readAll(kTree + QStringLiteral("/ideaimg/3405m.wav")));
    QVERIFY2(timings.lines().last().startMs < wavSeconds * 1000,
             qPrintable(QStringLiteral("%1 ms, the wave %2 s").arg(timings.lines().last().startMs).arg(wavSeconds)));
}

QTEST_GUILESS_MAIN(LyricsTest)
#include "test_lyrics.moc"
