// The sing-along in the song stage: the words light up as the song plays on
// the private sound server, stop with it and start again with it, follow a
// line the child moves, and stay dark without harm when the timings are bad.
#include "task/TaskWindow.h"

#include "assets/AssetPaths.h"
#include "support/Devices.h"
#include "task/SingAlong.h"
#include "task/SongTimings.h"
#include "toolkit/sound/MediaControl.h"

#include <QAudioDevice>
#include <QGroupBox>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cstdio>

#include <unistd.h>

using namespace commics;
using toolkit::Answer;

namespace {

bool hasSoundDevice()
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

#define REQUIRE_SOUND_DEVICE()       \
    REQUIRE_DEVICE(hasSoundDevice(), \
                   "no sound output here; run the tests with scripts/sound-server.sh for the playback cases");

int cellShowing(const CommicsState::Numbers11& order, int entry)
{
    int cell = 0;
    while (order[cell] != entry)
        ++cell;
    return cell;
}

// A task window in its song stage, arranged right and the praise answered.
class SungStage {
public:
    explicit SungStage(const QString& appFolder = {}) : game(appFolder)
    {
        game.open();
        reachSongStage(game, answers);
    }

    void solve(Answer praise)
    {
        arrange(game, kCommicsImage, game.state().PictureOrder);
        answers.reply({praise});
        arrange(game, kHistoriText, game.state().TextOrder);
    }

    toolkit::MediaControl* sound() { return qobject_cast<toolkit::MediaControl*>(game.task().control(kWavMMC)); }
    void press(const QString& button)
    {
        for (QToolButton* b : sound()->findChildren<QToolButton*>())
            if (b->accessibleName() == button)
                b->click();
    }
    toolkit::TextBox* box(int line) { return game.line(cellShowing(game.state().TextOrder, line)); }
    QGroupBox* frame(int line)
    {
        return game.task().frame(kImageFrame, imageFrameIndex(cellShowing(game.state().PictureOrder, line)));
    }
    QWidget* glow() { return game.task().frame(kBoutHistoriFrame)->findChild<QWidget*>(kFrameGlowName); }
    bool glowsAround(int line)
    {
        return glow() && glow()->isVisible() && glow()->geometry().contains(frame(line)->geometry());
    }
    int litBoxes()
    {
        int lit = 0;
        for (int i = 0; i < kStories; ++i)
            lit += !game.line(i)->sung().isEmpty();
        return lit;
    }

    ScriptedAnswers answers;
    TaskGame game;
};

// Plays the game's song once more, beside the stage's, until it has sounded
// for the given time: by then a song that was playing on would have moved.
bool soundPlayedBeside(qint64 milliseconds)
{
    toolkit::MediaControl witness;
    witness.setDeviceType(QStringLiteral("WaveAudio"));
    witness.setFileName(assets::path(assets::appPath(), QStringLiteral("\\ideaimg\\3405m.wav")));
    witness.setCommand(QStringLiteral("open"));
    witness.setCommand(QStringLiteral("play"));
    return QTest::qWaitFor([&] { return witness.isPlaying() && witness.position() >= milliseconds; }, 15000);
}

singalong::SongTimings songTimings()
{
    QString problem;
    singalong::SongTimings timings
        = singalong::SongTimings::read(assets::path(assets::appPath(), QStringLiteral("\\ideaimg\\3405m.lrc")),
                                       readSongLines(QStringLiteral(":/builtin/song_lines.txt")), &problem);
    if (!problem.isEmpty())
        qWarning("%s", qPrintable(problem));
    return timings;
}

// What the program writes to standard error while action runs.
template <class Action>
QString standardErrorOf(Action&& action)
{
    QTemporaryFile file;
    if (!file.open())
        return QStringLiteral("no temporary file");
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file.handle(), STDERR_FILENO);
    action();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    file.seek(0);
    return QString::fromLocal8Bit(file.readAll());
}

// Which pixels carry ink, whatever its colour.
QImage inkOf(const QImage& picture)
{
    QImage ink(picture.size(), QImage::Format_Mono);
    const QRgb paper = picture.pixel(picture.width() / 2, 3);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ink.setPixel(x, y, picture.pixel(x, y) != paper);
    return ink;
}

}  // namespace

class SingAlongStageTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void wordsKeepTheirPlaceWhenLit();
    void firstLineLightsWithTheSong();
    void pauseFreezesTheWords();
    void backToTheStartClearsThem();
    void theLightFollowsAMovedLine();
    void theLightFollowsTheWindowToFullScreen();
    void badTimingsLeaveTheSongDark_data();
    void badTimingsLeaveTheSongDark();
};

void SingAlongStageTest::cleanup()
{
    TaskGame::settle();
}

// Only colours change as the song goes on: a child reading along must not
// see the words jump.
void SingAlongStageTest::wordsKeepTheirPlaceWhenLit()
{
    toolkit::TextBox box(0, nullptr);
    box.resize(129, 49);
    box.setText(QStringLiteral("Крокодильчик — добрый друг,"));
    const QImage plain = box.grab().toImage();
    box.setSung({int(box.text().size()), 0, 0, 0});
    const QImage sung = box.grab().toImage();
    QVERIFY(inkOf(sung) == inkOf(plain));
    QVERIFY2(sung != plain, "the sung words look as before");

    box.setSung({4, 0, 3, 1});
    const QImage marked = box.grab().toImage();
    QVERIFY2(inkOf(marked) != inkOf(plain), "no mark under the syllable");
    box.setText(QStringLiteral("Ау"));
    QVERIFY2(box.sung().isEmpty(), "a new line kept the light of the old one");
}

// What a box shows for a place of the song, as the sing-along lights it.
toolkit::SungText litFor(const singalong::SungPlace& place)
{
    return {place.sungEnd, place.currentBegin, place.currentEnd, qreal(place.markStep + 1) / singalong::kMarkSteps};
}

// Whether lit is a state the first line goes through between from and to.
bool shownBetween(const singalong::SongTimings& timings, const toolkit::SungText& lit, qint64 from, qint64 to)
{
    for (qint64 ms = from; ms >= 0 && ms <= to; ms = timings.nextChange(ms)) {
        if (litFor(timings.at(ms)) == lit)
            return true;
    }
    return false;
}

// The first line lights once its first syllable is sung, never before, and
// its story picture glows with it; the light never runs ahead of the song and
// catches up with it. (How far it lags behind is a figure of bench_singalong.)
void SingAlongStageTest::firstLineLightsWithTheSong()
{
    REQUIRE_SOUND_DEVICE()
    const singalong::SongTimings timings = songTimings();
    QVERIFY(!timings.isEmpty());
    const qint64 firstLine = timings.lines().first().startMs;
    SungStage stage;
    stage.solve(Answer::Yes);
    toolkit::MediaControl* sound = stage.sound();
    QTRY_VERIFY_WITH_TIMEOUT(sound->isPlaying(), 10000);
    toolkit::TextBox* box = stage.box(0);

    bool seenLit = false;
    QString wrong;
    // Each look reads the box, then the song: the box was lit for a moment
    // before this one. The look ends at the first fault, or once the light
    // has caught up with the song.
    const auto caughtUp = [&] {
        const toolkit::SungText lit = box->sung();
        const qint64 at = sound->position();
        const singalong::SungPlace due = timings.at(at);
        if (!lit.isEmpty()) {
            if (!shownBetween(timings, lit, firstLine, at)) {
                wrong = QStringLiteral(
                            "at %1 ms the first line shows %2 characters sung, marked %3-%4; "
                            "the song has sung %5 of line %6")
                            .arg(at)
                            .arg(lit.sung)
                            .arg(lit.markBegin)
                            .arg(lit.markEnd)
                            .arg(due.sungEnd)
                            .arg(due.line);
                return true;
            }
            if (!seenLit) {
                seenLit = true;
                if (lit.sung <= 0 || stage.litBoxes() != 1 || !stage.glowsAround(0)) {
                    wrong = QStringLiteral("the first light shows %1 characters sung in %2 boxes, glow %3")
                                .arg(lit.sung)
                                .arg(stage.litBoxes())
                                .arg(stage.glowsAround(0) ? "around it" : "elsewhere");
                    return true;
                }
            }
            if (due.line == 0 && lit == litFor(due))
                return true;
        }
        if (due.line > 0) {
            wrong = QStringLiteral("the first line was over before its light caught up with the song");
            return true;
        }
        return false;
    };
    QVERIFY2(QTest::qWaitFor(caughtUp, int(firstLine) + 10000), "the song does not move on");
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void SingAlongStageTest::pauseFreezesTheWords()
{
    REQUIRE_SOUND_DEVICE()
    SungStage stage;
    stage.solve(Answer::Yes);
    toolkit::TextBox* box = stage.box(0);
    QTRY_VERIFY_WITH_TIMEOUT(!box->sung().isEmpty(), 15000);

    stage.press(QStringLiteral("Пауза"));
    QTRY_VERIFY_WITH_TIMEOUT(!stage.sound()->isPlaying(), 5000);
    const toolkit::SungText frozen = box->sung();
    const qint64 position = stage.sound()->position();
    // Longer than the longest note of the line: playing on, the light would move.
    QVERIFY2(soundPlayedBeside(1500), "the song played beside does not move on");
    QCOMPARE(stage.sound()->position(), position);
    QVERIFY(box->sung() == frozen);
    QVERIFY(stage.glowsAround(0));

    stage.press(QStringLiteral("Играть"));
    QTRY_VERIFY_WITH_TIMEOUT(!(box->sung() == frozen), 5000);
    QVERIFY(box->sung().sung >= frozen.sung);
}

void SingAlongStageTest::backToTheStartClearsThem()
{
    REQUIRE_SOUND_DEVICE()
    SungStage stage;
    stage.solve(Answer::Yes);
    QTRY_VERIFY_WITH_TIMEOUT(stage.litBoxes() == 1, 15000);

    stage.press(QStringLiteral("В начало"));
    QCOMPARE(stage.litBoxes(), 0);
    QVERIFY(!stage.glow()->isVisible());
    QVERIFY(stage.sound()->isPlaying());
    // The song goes on from its start, and its first line lights again.
    QTRY_VERIFY_WITH_TIMEOUT(!stage.box(0)->sung().isEmpty(), 15000);

    stage.press(QStringLiteral("Стоп"));
    QTRY_VERIFY_WITH_TIMEOUT(!stage.sound()->isPlaying(), 5000);
    QCOMPARE(stage.litBoxes(), 0);
    QVERIFY(!stage.glow()->isVisible());
}

// F11 in the middle of the song: the glow stays around its frame at the new
// scale.
void SingAlongStageTest::theLightFollowsTheWindowToFullScreen()
{
    REQUIRE_SOUND_DEVICE()
    SungStage stage;
    stage.solve(Answer::Yes);
    QTRY_VERIFY_WITH_TIMEOUT(stage.glowsAround(0), 15000);
    stage.press(QStringLiteral("Пауза"));
    QTRY_VERIFY_WITH_TIMEOUT(!stage.sound()->isPlaying(), 5000);

    stage.game.task().window()->cover(QRect(0, 0, 1920, 1080));
    QCOMPARE(stage.glow()->geometry(), stage.frame(0)->geometry().adjusted(-4, -4, 4, 4));
}

// The child may go on arranging while the song plays: the light stays with
// the line and its picture, wherever they are put.
void SingAlongStageTest::theLightFollowsAMovedLine()
{
    REQUIRE_SOUND_DEVICE()
    SungStage stage;
    stage.solve(Answer::Yes);
    QTRY_VERIFY_WITH_TIMEOUT(!stage.box(0)->sung().isEmpty(), 15000);
    stage.press(QStringLiteral("Пауза"));
    QTRY_VERIFY_WITH_TIMEOUT(!stage.sound()->isPlaying(), 5000);
    const toolkit::SungText lit = stage.box(0)->sung();

    dragTo(stage.game.line(0), stage.game.line(7));
    QCOMPARE(stage.game.line(7)->text(), stage.game.state().SongLines[0]);
    QVERIFY(stage.game.line(7)->sung() == lit);
    QCOMPARE(stage.litBoxes(), 1);

    dragTo(stage.game.story(0), stage.game.story(7));
    QVERIFY(stage.glowsAround(0));
    QCOMPARE(stage.frame(0), stage.game.task().frame(kImageFrame, imageFrameIndex(7)));
}

void SingAlongStageTest::badTimingsLeaveTheSongDark_data()
{
    QTest::addColumn<QByteArray>("timings");  // empty: no file
    QTest::addColumn<QString>("problem");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("не найден");
    QTest::newRow("not UTF-8") << QByteArray("[00:04.29]\xD1\xEE\xEB\xED\xF6\xE5\n")
                               << QStringLiteral("не в кодировке UTF-8");
    QTest::newRow("10 MB") << QByteArray(10 * 1024 * 1024, '\n') << QStringLiteral("больше 64 КБ");
    QTest::newRow("marks out of order") << QByteArray("[00:04.29]<00:05.00>Солн<00:04.82>це\n")
                                        << QStringLiteral("не по порядку");
}

// The game plays on; one line on standard error says why nothing lights up,
// however often the song is started.
void SingAlongStageTest::badTimingsLeaveTheSongDark()
{
    QFETCH(QByteArray, timings);
    QFETCH(QString, problem);
    QTemporaryDir copy;
    copyAssetTree(copy.path());
    const QString path = copy.filePath(QStringLiteral("ideaimg/3405m.lrc"));
    QVERIFY(QFile::remove(path));
    if (!timings.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(timings);
    }

    SungStage stage(copy.path());
    const QString written = standardErrorOf([&] {
        stage.solve(Answer::Yes);
        stage.answers.reply({Answer::Yes});
        dragTo(stage.game.story(0), stage.game.story(0));  // praised again, and Yes once more
    });
    QCOMPARE(stage.answers.asked.size(), 2);
    QVERIFY(stage.game.task().isVisible());
    QVERIFY(stage.game.state().TaskDone);
    QCOMPARE(stage.litBoxes(), 0);
    const QStringList lines = written.split(QLatin1Char('\n')).filter(QStringLiteral("подсвечива"));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(problem), qPrintable(lines.first()));
    QVERIFY2(lines.first().contains(path), qPrintable(lines.first()));
}

QTEST_MAIN(SingAlongStageTest)
#include "test_sing_along_stage.moc"
