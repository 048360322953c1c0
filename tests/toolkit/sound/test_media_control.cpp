/*
 * Tests MediaControl, a song player widget driven by string commands and by its own tool buttons,
 * against a real sound server wherever one is usable. initTestCase writes an 8-second tone and
 * records why the server cannot be used, if it cannot; tests that need sound go through
 * REQUIRE_SOUND_SERVER, which checks that record. Bad-input tests capture standard error with
 * StandardErrorCapture to see each problem printed once, and halt tests play a second witness song
 * so that any late movement or report has had time to show. One test runs a separate probe program
 * with an unreachable server or without its sound module beside it.
 */
#include "media/SoundServer.h"
#include "media/SuccessStep.h"
#include "media/WaveFixture.h"
#include "support/Devices.h"
#include "toolkit/forms/Twips.h"
#include "toolkit/sound/MediaControl.h"

#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QToolButton>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <memory>

#include <unistd.h>

using toolkit::MediaControl;
using namespace media_testing;

namespace {

// Long enough for every test to play a while and still be inside the song.
constexpr int kToneMs = 8000;

// Collects what the process writes to standard error while it lives.
class StandardErrorCapture {
public:
    // Points descriptor 2 at a temporary file and keeps a duplicate of the old one to put back
    // later; flushing first sends text already buffered to the old target.
    StandardErrorCapture()
    {
        file_.open();
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(file_.handle(), STDERR_FILENO);
    }
    // Flushes, then puts the original standard error back and closes the saved duplicate.
    ~StandardErrorCapture()
    {
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    // Flushes and rereads the whole file each time, so it returns everything written since the
    // capture began.
    QString text()
    {
        std::fflush(stderr);
        QFile written(file_.fileName());
        written.open(QIODevice::ReadOnly);
        return QString::fromLocal8Bit(written.readAll());
    }

private:
    QTemporaryFile file_;
    // Duplicate of the original descriptor 2, kept to restore it.
    int saved_ = -1;
};

// Waits up to 10 seconds for the control to be playing at or past the given position in
// milliseconds.
bool playedFor(const MediaControl& control, qint64 milliseconds)
{
    return QTest::qWaitFor([&] { return control.isPlaying() && control.position() >= milliseconds; }, 10000);
}

// Plays a second song beside whatever the test holds until it has sounded for
// the given time: by then the sound system and the event loop have run on for
// that long, and a halted song that was going to move, or a late report that
// was going to come, would have.
bool soundPlayedBeside(const QString& song, qint64 milliseconds)
{
    MediaControl witness;
    startSong(witness, song);
    return playedFor(witness, milliseconds);
}

// Finds a button by accessible name, or returns null when none has that name.
QToolButton* button(const MediaControl& control, const QString& name)
{
    for (QToolButton* button : control.findChildren<QToolButton*>()) {
        if (button->accessibleName() == name)
            return button;
    }
    return nullptr;
}

}  // namespace

// The macro carries its own semicolon, so its uses stand without one; it passes only while no
// server problem is recorded and adds the reason to the message.
#define REQUIRE_SOUND_SERVER() REQUIRE_DEVICE(serverProblem_.isEmpty(), "no sound server: " + serverProblem_);

class MediaControlTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void badInputCannotPlay_data();
    void badInputCannotPlay();
    void aProblemIsToldOnce();
    void fitsItsPlace_data();
    void fitsItsPlace();
    void soundEnvironment_data();
    void soundEnvironment();

    void openAndPlayAdvances_data();
    void openAndPlayAdvances();
    void openAgainRestartsTheSong();
    void transport_data();
    void transport();
    void buttonsFollowThePlayback();
    void destroyingWhilePlayingEndsTheStream();
    void brokenSoundDataCannotPlay();
    void soundReachesTheSink();

private:
    // Holds the tone and every file and folder the tests make; removed along with the test object.
    QTemporaryDir dir_;
    QString tone_;
    // Empty when a sound server can be used, otherwise the reason it cannot.
    QString serverProblem_;
};

void MediaControlTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    tone_ = dir_.filePath("tone.wav");
    // The tone lasts kToneMs, 8 seconds, longer than any test plays it.
    QVERIFY(writeToneWave(tone_, kToneMs));
    serverProblem_ = soundServerProblem();
}

void MediaControlTest::badInputCannotPlay_data()
{
    QTest::addColumn<QString>("deviceType");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("named");

    // Each bad input is a path in the temporary folder that the problem must name, except with no
    // file name, where a fixed message is expected, and another device type, where the device name
    // is.
    const QString missing = dir_.filePath("missing.wav");
    const QString garbage = dir_.filePath("garbage.wav");
    const QString empty = dir_.filePath("empty.wav");
    const QString folder = dir_.filePath("folder.wav");
    QFile garbageFile(garbage);
    QVERIFY(garbageFile.open(QIODevice::WriteOnly));
    garbageFile.write("This is not a sound at all, only a text with a wave name.");
    garbageFile.close();
    QFile emptyFile(empty);
    QVERIFY(emptyFile.open(QIODevice::WriteOnly));
    emptyFile.close();
    QVERIFY(QDir().mkpath(folder));

    QTest::newRow("missing file") << "WaveAudio" << missing << missing;
    QTest::newRow("not a wave file") << "WaveAudio" << garbage << garbage;
    QTest::newRow("empty file") << "WaveAudio" << empty << empty;
    QTest::newRow("folder") << "WaveAudio" << folder << folder;
    QTest::newRow("no file name") << "WaveAudio" << QString() << "не задан звуковой файл";
    QTest::newRow("another device") << "CDAudio" << tone_ << "CDAudio";
}

void MediaControlTest::badInputCannotPlay()
{
    QFETCH(QString, deviceType);
    QFETCH(QString, fileName);
    QFETCH(QString, named);
    StandardErrorCapture standardError;
    MediaControl control;

    // No transport command may make a control that failed to open play or move.
    startSong(control, fileName, deviceType);
    for (const char* command : {"pause", "stop", "prev", "play"})
        control.setCommand(command);

    QVERIFY(!control.canPlay());
    QVERIFY(!control.isPlaying());
    QCOMPARE(control.position(), qint64(0));
    QVERIFY2(control.problem().contains(named), qPrintable(control.problem()));
    // The problem is printed with the program's prefix, used as the tooltip, and shown in a
    // visible label, while every button stays disabled.
    QVERIFY2(standardError.text().contains("Зернита: " + control.problem()), qPrintable(standardError.text()));
    QCOMPARE(control.toolTip(), control.problem());
    QVERIFY(!control.findChild<QLabel*>()->isHidden());
    for (QToolButton* button : control.findChildren<QToolButton*>())
        QVERIFY2(!button->isEnabled(), qPrintable(button->accessibleName()));
}

void MediaControlTest::aProblemIsToldOnce()
{
    const QString missing = dir_.filePath("never.wav");
    StandardErrorCapture standardError;
    MediaControl control;
    // Three starts with the same missing file must print one line only; the loop variable just
    // counts.
    for (int yes = 0; yes < 3; ++yes)
        startSong(control, missing);
    QCOMPARE(standardError.text().count("Зернита: "), 1);
    QVERIFY(standardError.text().contains(missing));
}

void MediaControlTest::fitsItsPlace_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("nothing wrong") << QString();
    QTest::newRow("showing a problem") << dir_.filePath("missing.wav");
}

// The task window gives the control 1620 × 330 twips beside the song.
void MediaControlTest::fitsItsPlace()
{
    QFETCH(QString, fileName);
    MediaControl control;
    if (!fileName.isEmpty())
        startSong(control, fileName);
    // 1620 × 330 twips is 108 × 22 pixels at 15 twips per pixel.
    const QSize place = toolkit::pixelSize(1620, 330);
    control.resize(place);
    control.show();
    const QSize needed = control.minimumSizeHint();
    QVERIFY2(needed.width() <= place.width() && needed.height() <= place.height(),
             qPrintable(QString("needs %1 × %2").arg(needed.width()).arg(needed.height())));
    for (QToolButton* button : control.findChildren<QToolButton*>())
        QVERIFY(control.rect().contains(button->geometry()));
}

// A process of its own: the sound system is chosen once, before any player.
void MediaControlTest::soundEnvironment_data()
{
    QTest::addColumn<bool>("withServer");
    QTest::addColumn<bool>("withModule");
    QTest::addColumn<QString>("problem");  // empty: it plays
    QTest::newRow("sound server") << true << true << QString();
    QTest::newRow("no sound server") << false << true << QStringLiteral("Зернита: нет устройства вывода звука");
    QTest::newRow("no sound module beside the program")
        << false << false << QStringLiteral("Зернита: воспроизведение звука недоступно: модуль звука");
}

void MediaControlTest::soundEnvironment()
{
    QFETCH(bool, withServer);
    QFETCH(bool, withModule);
    QFETCH(QString, problem);
    // The server row needs a working server; the other rows make one unreachable on purpose.
    if (withServer)
        REQUIRE_SOUND_SERVER()
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!withServer) {
        // Pointing the PulseAudio server and runtime folder at paths that do not exist leaves the
        // probe no server to reach.
        environment.insert("PULSE_SERVER", "unix:" + dir_.filePath("nowhere/native"));
        environment.insert("XDG_RUNTIME_DIR", dir_.filePath("nowhere"));
    }
    // A copy of the probe in a folder of its own has no module beside it.
    QString program = ZERNITA_PLAY_PROBE;
    if (!withModule) {
        program = dir_.filePath("alone/zernita-play-probe");
        QDir().mkpath(dir_.filePath("alone"));
        QVERIFY(QFile::copy(ZERNITA_PLAY_PROBE, program));
    }
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(program, {tone_});
    // A probe still running after 20 seconds fails the row.
    QVERIFY2(probe.waitForFinished(20000), "the probe hung");
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);

    const QString report = QString::fromUtf8(probe.readAllStandardOutput());
    const QString standardError = QString::fromLocal8Bit(probe.readAllStandardError());
    // The probe reports canPlay 1 when no problem is expected and 0 otherwise, on its standard
    // output.
    QVERIFY2(report.contains(QString("canPlay %1\n").arg(int(problem.isEmpty()))), qPrintable(report + standardError));
    if (!problem.isEmpty()) {
        QVERIFY2(standardError.contains(problem), qPrintable(standardError));
        // With the module present the message names the song; without it, it names the folder the
        // copy runs from, which section('/', 0, -2) gets by dropping the file name.
        QVERIFY2(standardError.contains(withModule ? tone_ : program.section('/', 0, -2)), qPrintable(standardError));
    }
}

void MediaControlTest::openAndPlayAdvances_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("tone") << tone_;
    // A file built beside the program; REQUIRE_DEVICE checks that it exists before the row plays
    // it.
    QTest::newRow("the game's song") << QString(ZERNITA_BIN_DIR "/ideaimg/3405m.wav");
}

void MediaControlTest::openAndPlayAdvances()
{
    QFETCH(QString, fileName);
    REQUIRE_SOUND_SERVER()
    REQUIRE_DEVICE(QFileInfo::exists(fileName), fileName + " is not generated yet");
    MediaControl control;
    startSong(control, fileName);
    QVERIFY(control.canPlay());
    QVERIFY2(control.problem().isEmpty(), qPrintable(control.problem()));
    QVERIFY(playedFor(control, 500));
}

void MediaControlTest::openAgainRestartsTheSong()
{
    REQUIRE_SOUND_SERVER()
    MediaControl control;
    startSong(control, tone_);
    QVERIFY(playedFor(control, 1500));

    startSong(control, tone_);
    // A restart must show a fresh positive position below 1000 ms, though the first run had passed
    // 1500 ms.
    QVERIFY(QTest::qWaitFor([&] { return control.isPlaying() && control.position() > 0; }, 10000));
    QVERIFY2(control.position() < 1000, qPrintable(QString::number(control.position())));
    QVERIFY(playedFor(control, 1200));
}

void MediaControlTest::transport_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("fromStart");
    QTest::addColumn<bool>("canPlay");
    // Each row gives the commands sent after 1.5 s of play, then whether it plays afterwards,
    // whether it went back to the start, and whether it can still play; close leaves it unable to
    // play, so a later play does nothing, and commands ignore case.
    QTest::newRow("pause") << QStringList{"pause"} << false << false << true;
    QTest::newRow("pause, play") << QStringList{"pause", "play"} << true << false << true;
    QTest::newRow("stop") << QStringList{"stop"} << false << true << true;
    QTest::newRow("stop, play") << QStringList{"stop", "play"} << true << true << true;
    QTest::newRow("prev") << QStringList{"prev"} << true << true << true;
    QTest::newRow("pause, prev") << QStringList{"pause", "prev"} << false << true << true;
    QTest::newRow("play again") << QStringList{"play"} << true << false << true;
    QTest::newRow("close") << QStringList{"close"} << false << true << false;
    QTest::newRow("close, play") << QStringList{"close", "play"} << false << true << false;
    QTest::newRow("upper case") << QStringList{"PAUSE"} << false << false << true;
}

void MediaControlTest::transport()
{
    QFETCH(QStringList, commands);
    QFETCH(bool, playing);
    QFETCH(bool, fromStart);
    QFETCH(bool, canPlay);
    REQUIRE_SOUND_SERVER()
    MediaControl control;
    startSong(control, tone_);
    QVERIFY(playedFor(control, 1500));
    // before is at least 1500 ms, so a return to the start shows as a position more than 500 ms
    // lower.
    const qint64 before = control.position();

    for (const QString& command : commands)
        control.setCommand(command);

    QCOMPARE(control.canPlay(), canPlay);
    QTRY_COMPARE(control.isPlaying(), playing);
    if (fromStart)
        QTRY_VERIFY2(control.position() < before - 500, qPrintable(QString::number(control.position())));
    else
        QVERIFY2(control.position() >= before, qPrintable(QString::number(control.position())));
    // Taken once the commands have settled: a playing control must move past it, a halted one must
    // hold it exactly.
    const qint64 now = control.position();
    if (playing) {
        QTRY_VERIFY(control.position() > now);
    } else {
        // Halted at the sound server too: corked, or its stream gone.
        QTRY_VERIFY(soundingStreamsOfThisProcess().isEmpty());
        // While the witness plays 400 ms, a halted control has time to drift; its position must
        // still equal now.
        QVERIFY(soundPlayedBeside(tone_, 400));
        QCOMPARE(control.position(), now);
        QVERIFY(!control.isPlaying());
    }
}

void MediaControlTest::buttonsFollowThePlayback()
{
    REQUIRE_SOUND_SERVER()
    MediaControl control;
    // Before any song is opened the buttons already exist, and Play is disabled.
    QToolButton* play = button(control, "Играть");
    QToolButton* pause = button(control, "Пауза");
    QToolButton* stop = button(control, "Стоп");
    QToolButton* rewind = button(control, "В начало");
    QVERIFY(play && pause && stop && rewind);
    QVERIFY(!play->isEnabled());

    control.setDeviceType("WaveAudio");
    control.setFileName(tone_);
    // Opening without playing enables Play and nothing else.
    control.setCommand("open");
    QVERIFY(play->isEnabled());
    QVERIFY(!pause->isEnabled() && !stop->isEnabled() && !rewind->isEnabled());

    play->click();
    QVERIFY(playedFor(control, 1200));
    QVERIFY(!play->isEnabled());
    QVERIFY(pause->isEnabled() && stop->isEnabled() && rewind->isEnabled());

    rewind->click();
    QTRY_VERIFY(control.position() < 1000);
    QVERIFY(control.isPlaying());

    pause->click();
    QTRY_VERIFY(!control.isPlaying());
    QVERIFY(play->isEnabled() && !pause->isEnabled() && stop->isEnabled());

    stop->click();
    // Stop rewinds to 0, leaving only Play enabled; the problem label stays hidden because nothing
    // failed.
    QTRY_COMPARE(control.position(), qint64(0));
    QVERIFY(play->isEnabled() && !pause->isEnabled() && !stop->isEnabled() && !rewind->isEnabled());
    QVERIFY(control.findChild<QLabel*>()->isHidden());
}

void MediaControlTest::destroyingWhilePlayingEndsTheStream()
{
    REQUIRE_SOUND_SERVER()
    auto control = std::make_unique<MediaControl>();
    startSong(*control, tone_);
    QVERIFY(playedFor(*control, 300));
    // Exactly one stream of this process is at the server while the song plays.
    QTRY_COMPARE(streamsOfThisProcess().size(), 1);

    // Destroying the control must take its stream away from the server.
    control.reset();
    QTRY_VERIFY(streamsOfThisProcess().isEmpty());
    // Late reports from the sound system must find nothing to call; another
    // song sounding for a while gives them the time to come.
    QVERIFY(soundPlayedBeside(tone_, 300));
}

void MediaControlTest::brokenSoundDataCannotPlay()
{
    REQUIRE_SOUND_SERVER()
    const QString broken = dir_.filePath("broken.wav");
    QVERIFY(writeBrokenWave(broken));
    StandardErrorCapture standardError;
    MediaControl control;

    startSong(control, broken);
    // canPlay is polled because broken data may be found only after the start has returned.
    QTRY_VERIFY(!control.canPlay());
    QVERIFY(!control.isPlaying());
    QVERIFY2(control.problem().contains(broken), qPrintable(control.problem()));
    // A second report of the player would come while another song sounds.
    QVERIFY(soundPlayedBeside(tone_, 300));
    // Exactly one line for the problem, even after the witness song gave any second report time to
    // arrive.
    QCOMPARE(standardError.text().count("Зернита: " + control.problem()), 1);
}

void MediaControlTest::soundReachesTheSink()
{
    REQUIRE_SOUND_SERVER()
    MediaControl control;
    startSong(control, tone_);
    QVERIFY(playedFor(control, 200));
    QTRY_COMPARE(streamsOfThisProcess().size(), 1);

    // One second recorded from the control's stream must hold more than kToneRate / 2 bytes and
    // peak above half of kToneAmplitude, so silence or a cut-short stream fails.
    const QByteArray heard = recordStream(streamsOfThisProcess().constFirst(), 1000);
    QVERIFY2(heard.size() > kToneRate / 2, qPrintable(QString("recorded %1 bytes").arg(heard.size())));
    QVERIFY2(peak(heard) > kToneAmplitude / 2, qPrintable(QString("loudest sample %1").arg(peak(heard))));
}

QTEST_MAIN(MediaControlTest)
#include "test_media_control.moc"
