// The sing-along timings without widgets: what the parser makes of good and
// bad files, and what is lit at each moment of the song.
#include "task/SongTimings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace singalong;

// Lets SungPlace travel in a data column and through QFETCH.
Q_DECLARE_METATYPE(singalong::SungPlace)

namespace {

// Song words the timed lines are matched against; a matching timed line carries that song line's
// index, and any other line carries -1.
const QStringList kSong = {QStringLiteral("Три кота"), QStringLiteral("Ау")};

// Line 0 over 1.0 … 3.0 s, a pause, line 1 over 4.0 … 5.0 s, then the end.
const QByteArray kTwoLines
    = "[00:01.00]<00:01.00>Три <00:01.50>ко<00:02.00>та\n"
      "[00:03.00]\n"
      "[00:04.00]<00:04.00>А<00:04.40>у\n"
      "[00:05.00]\n";

// "start line: mark:begin-end …" for every timed line, "|" between them.
QString describe(const SongTimings& timings)
{
    // Each timed line becomes its start in ms and its song-line index, followed by each syllable's
    // start and its begin-end character span in that song line. For kTwoLines, "Три " spans 0-4,
    // "ко" 4-6 and "та" 6-8, and a pause reads "3000 -1:" with no syllables.
    QStringList lines;
    for (const TimedLine& line : timings.lines()) {
        QString text = QStringLiteral("%1 %2:").arg(line.startMs).arg(line.line);
        for (const Syllable& s : line.syllables)
            text += QStringLiteral(" %1:%2-%3").arg(s.startMs).arg(s.begin).arg(s.end);
        lines << text;
    }
    return lines.join(QStringLiteral(" | "));
}

// Arguments follow SungPlace's field order: line, end of the sung part, the current syllable's
// begin and end, and the mark step; a default SungPlace lights nothing.
SungPlace lit(int line, int sungEnd, int begin, int end, int step)
{
    return {line, sungEnd, begin, end, step};
}

// Parse of kTwoLines for the timing tests; its problem text goes unchecked here because parse()
// covers it.
SongTimings twoLines()
{
    QString problem;
    return SongTimings::parse(kTwoLines, kSong, &problem);
}

}  // namespace

namespace QTest {
// QCOMPARE prints SungPlace values through this on a mismatch; QTest frees the returned copy,
// hence qstrdup.
template <>
char* toString(const singalong::SungPlace& p)
{
    return qstrdup(QStringLiteral("line %1, sung %2, syllable %3-%4, step %5")
                       .arg(p.line)
                       .arg(p.sungEnd)
                       .arg(p.currentBegin)
                       .arg(p.currentEnd)
                       .arg(p.markStep)
                       .toUtf8()
                       .constData());
}
}  // namespace QTest

class SingAlongTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void read_data();
    void read();

    void placeAtTime_data();
    void placeAtTime();
    void seekBackShowsTheEarlierPlace();
    void everyChangeIsAnnounced();
};

void SingAlongTest::parse_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("timings");  // empty: refused
    QTest::addColumn<QString>("problem");

    const QString twoLines
        = QStringLiteral("1000 0: 1000:0-4 1500:4-6 2000:6-8 | 3000 -1: | 4000 1: 4000:0-1 4400:1-2 | 5000 -1:");
    QTest::newRow("valid") << kTwoLines << twoLines << QString();
    QTest::newRow("Windows line ends and a byte order mark")
        << QByteArray("\xEF\xBB\xBF" + QByteArray(kTwoLines).replace("\n", "\r\n")) << twoLines << QString();
    QTest::newRow("title, author and unknown tags are skipped")
        << QByteArray("[ti:Песенка]\n[ar:Автор]\n[offset:+0]\n[xyz]\n\n" + kTwoLines) << twoLines << QString();
    QTest::newRow("a line that is not in the song lights nothing")
        << QByteArray("[00:01.00]<00:01.00>Ля <00:01.50>ля\n[00:04.00]<00:04.00>А<00:04.40>у\n")
        << QStringLiteral("1000 -1: | 4000 1: 4000:0-1 4400:1-2") << QString();
    QTest::newRow("a line without syllable marks is one syllable")
        << QByteArray("[01:02.5]  Три кота \n") << QStringLiteral("62500 0: 62500:0-8") << QString();
    // Text before the first mark gets the line's own start, 1000.
    QTest::newRow("words before the first mark start with the line")
        << QByteArray("[00:01.00]Три <00:01.50>ко<00:02.00>та\n")
        << QStringLiteral("1000 0: 1000:0-4 1500:4-6 2000:6-8") << QString();

    QTest::newRow("syllable marks out of order")
        << QByteArray("[00:01.00]<00:01.00>Три <00:02.00>ко<00:01.50>та\n") << QString()
        << QStringLiteral("строка 1: метки слогов идут не по порядку");
    // Equal syllable times are refused like falling ones: marks must strictly increase.
    QTest::newRow("two syllables at one time") << QByteArray("[00:01.00]<00:01.00>Три <00:01.00>ко<00:02.00>та\n")
                                               << QString() << QStringLiteral("не по порядку");
    // The second line's 1.80 s falls before the 2.00 s mark of the line above.
    QTest::newRow("a line before the marks of the line above")
        << QByteArray("[00:01.00]<00:01.00>Три <00:01.50>ко<00:02.00>та\n[00:01.80]\n") << QString()
        << QStringLiteral("строка 2: время строки идет раньше");
    QTest::newRow("missing ] of a line") << QByteArray("[00:01.00 Три кота\n") << QString()
                                         << QStringLiteral("строка 1: метка не закрыта: нет «]»");
    QTest::newRow("missing > of a syllable mark") << QByteArray("[00:01.00]<00:01.00>Три <00:01.50 кота\n") << QString()
                                                  << QStringLiteral("метка слога не закрыта: нет «>»");
    QTest::newRow("missing [ of a line") << QByteArray(kTwoLines + "00:06.00]Ау\n") << QString()
                                         << QStringLiteral("строка 5: строка должна начинаться с метки");
    QTest::newRow("a syllable mark that is no time")
        << QByteArray("[00:01.00]<00:01.00>Три <1:5x>кота\n") << QString() << QStringLiteral("«<1:5x>» — не время");
    // Bytes that are not valid UTF-8 refuse the whole file.
    QTest::newRow("not UTF-8") << QByteArray("[00:01.00]\xD2\xF0\xE8 \xEA\xEE\xF2\xE0\n") << QString()
                               << QStringLiteral("записан не в кодировке UTF-8");
    // Blanks and empty lines alone count as an empty file.
    QTest::newRow("empty") << QByteArray(" \n\n") << QString() << QStringLiteral("пуст");
    // Unlike the row with one unknown line, a file in which no line matches the song is refused.
    QTest::newRow("no line of the song") << QByteArray("[ti:Другая песня]\n[00:01.00]<00:01.00>Ля <00:01.50>ля\n")
                                         << QString()
                                         << QStringLiteral("ни одна его строка не совпадает со словами песни");
}

void SingAlongTest::parse()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, timings);
    QFETCH(QString, problem);
    // Preset so that a success which leaves the problem untouched fails the empty-problem check.
    QString found = QStringLiteral("not set");
    const SongTimings parsed = SongTimings::parse(file, kSong, &found);
    QCOMPARE(describe(parsed), timings);
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(problem), qPrintable(found));
    // Refused parses give empty timings, and accepted ones never do.
    QCOMPARE(parsed.isEmpty(), timings.isEmpty());
}

void SingAlongTest::read_data()
{
    QTest::addColumn<qint64>("bytes");  // -1: no file at all
    QTest::addColumn<QString>("problem");
    QTest::newRow("the song's timings") << qint64(0) << QString();
    QTest::newRow("missing") << qint64(-1) << QStringLiteral("не найден");
    QTest::newRow("10 MB") << qint64(10 * 1024 * 1024) << QStringLiteral("больше 64 КБ");
    // The limit itself is accepted; one byte more is refused.
    QTest::newRow("at the limit") << kMaxFileBytes << QString();
    QTest::newRow("one byte over the limit") << kMaxFileBytes + 1 << QStringLiteral("больше 64 КБ");
}

// The file as the game meets it: a problem names the file, and a big one is
// refused before it is read.
void SingAlongTest::read()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    // The missing row leaves this path uncreated.
    const QString path = dir.filePath(QStringLiteral("3405m.lrc"));
    if (bytes >= 0) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kTwoLines);
        // Padding of blank lines: a valid file but for its size.
        file.write(QByteArray(std::max<qint64>(0, bytes - kTwoLines.size()), '\n'));
    }
    QString found;
    const SongTimings timings = SongTimings::read(path, kSong, &found);
    QCOMPARE(timings.isEmpty(), !problem.isEmpty());
    if (problem.isEmpty()) {
        QCOMPARE(found, QString());
        return;
    }
    QVERIFY2(found.contains(problem), qPrintable(found));
    // The message must also name the file it is about.
    QVERIFY2(found.contains(path), qPrintable(found));
}

// Marks grow in kMarkSteps equal steps over each syllable. The first syllable spans 1000-1500, so
// 1249 is still step 1 and 1250 is step 2. A line's last syllable lasts until the next timed line:
// 2000-3000 puts 2999 at step 3, and "у" at 4400-5000 puts 4700 at step 2.
void SingAlongTest::placeAtTime_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<SungPlace>("place");
    QTest::newRow("the start of the song") << qint64(0) << SungPlace();
    QTest::newRow("just before the first line") << qint64(999) << SungPlace();
    QTest::newRow("the first syllable begins") << qint64(1000) << lit(0, 4, 0, 4, 0);
    QTest::newRow("the first syllable, just before its third quarter") << qint64(1249) << lit(0, 4, 0, 4, 1);
    QTest::newRow("the first syllable, its third quarter") << qint64(1250) << lit(0, 4, 0, 4, 2);
    QTest::newRow("the second syllable") << qint64(1500) << lit(0, 6, 4, 6, 0);
    QTest::newRow("the last syllable of a line, held") << qint64(2999) << lit(0, 8, 6, 8, 3);
    // The empty timed lines at 3000 and 5000 end the singing, so nothing is lit in the pause or
    // after the end.
    QTest::newRow("between lines") << qint64(3000) << SungPlace();
    QTest::newRow("the next line") << qint64(4000) << lit(1, 1, 0, 1, 0);
    QTest::newRow("its last syllable") << qint64(4700) << lit(1, 2, 1, 2, 2);
    QTest::newRow("after the end") << qint64(5000) << SungPlace();
    QTest::newRow("long after the end") << qint64(3600000) << SungPlace();
}

void SingAlongTest::placeAtTime()
{
    QFETCH(qint64, ms);
    QFETCH(SungPlace, place);
    QCOMPARE(twoLines().at(ms), place);
}

// The player goes back to the start or a child drags the slider back: what
// is lit depends on the position alone, never on where the song was before.
void SingAlongTest::seekBackShowsTheEarlierPlace()
{
    // Queries run backwards in time, and each must match the place placeAtTime expects for that
    // moment.
    const SongTimings timings = twoLines();
    QCOMPARE(timings.at(4700), lit(1, 2, 1, 2, 2));
    QCOMPARE(timings.at(1250), lit(0, 4, 0, 4, 2));
    QCOMPARE(timings.at(0), SungPlace());
    QCOMPARE(timings.at(1000), lit(0, 4, 0, 4, 0));
}

// The song stage sleeps until the next announced change: a change that is not
// announced would leave a syllable unlit until something else happens.
void SingAlongTest::everyChangeIsAnnounced()
{
    const SongTimings timings = twoLines();
    int changes = 0;
    for (qint64 ms = 0; ms <= 6000; ++ms) {
        const qint64 next = timings.nextChange(ms);
        // nextChange is either -1, for no further change, or strictly later than the asked time.
        QVERIFY(next < 0 || next > ms);
        if (timings.at(ms + 1) != timings.at(ms)) {
            ++changes;
            // Whenever the place differs one ms later, the announced change must be exactly that
            // ms, so no change is skipped.
            QCOMPARE(next, ms + 1);
        }
    }
    // Five syllables, each growing its mark in four steps, and two pauses.
    QCOMPARE(changes, 5 * kMarkSteps + 2);
    // From 5000 on nothing changes, so no change is announced.
    QCOMPARE(timings.nextChange(5000), qint64(-1));
}

QTEST_GUILESS_MAIN(SingAlongTest)
#include "test_sing_along.moc"
