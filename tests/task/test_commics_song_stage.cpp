/*
 * Drives the task window through its song stage, where ten story pictures and ten song lines must
 * each be dragged into order. The cases cover exchanges by drag, the praise once both orders are
 * right and again on any later drag, the end button's question, and playing, restarting and
 * stopping the song. SongStage builds a window whose two orders are scripted, hands it to
 * reachSongStage, and so starts each case from the same wrong arrangement. Playback cases are
 * guarded by REQUIRE_SOUND_DEVICE, and the no-sound case reruns itself in a child process whose
 * sound server cannot be reached.
 */
#include "task/TaskWindow.h"

#include "assets/AssetPaths.h"
#include "support/Devices.h"
#include "toolkit/sound/MediaControl.h"

#include <QAudioDevice>
#include <QGroupBox>
#include <QLabel>
#include <QMediaDevices>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace commics;
using toolkit::Answer;
using toolkit::DefaultButton;

namespace {

// The three prompts are compared whole against what the scripted answers recorded, so a change to
// the task's wording has to be made here as well.
const QString kSongDone = QStringLiteral("Молодец, песенка составлена верно. Ты можешь ее послушать!");
const QString kAlreadyDone = QStringLiteral("Задание уже было выполнено. Можно закончить?");
// The trailing space is part of the prompt and takes part in the comparison.
const QString kStartOver = QStringLiteral("В следующий раз придется начать сначала! ");

// Pictures 5 0 1 2 3 4 6 7 8 9, lines 9 1 2 3 4 5 6 7 8 0.
const std::vector<int> kTenFives(10, 5);
// Consumed by the line order, after kTenFives went to the pictures; neither list gives the
// identity order, so nothing is right until a case arranges it.
const std::vector<int> kZeroToEightThen3{0, 1, 2, 3, 4, 5, 6, 7, 8, 3};

// A null default output means Qt Multimedia found no sound device; withoutSoundTheControlSaysSo
// also uses this to choose which of its two branches runs.
bool hasSoundDevice()
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

// Wraps REQUIRE_DEVICE with the sound check and the hint to print when a playback case cannot run
// here.
#define REQUIRE_SOUND_DEVICE()       \
    REQUIRE_DEVICE(hasSoundDevice(), \
                   "no sound output here; run the tests with scripts/sound-server.sh for the playback cases");

// A task window in its song stage with known orders, neither yet right.
class SongStage {
public:
    // answers is declared before game, so it is built first and destroyed last, and exists for the
    // whole life of the window, including the questions reachSongStage meets.
    explicit SongStage(const QString& appFolder = {}) : game(appFolder)
    {
        // The first list is consumed by the picture order and the second by the line order;
        // exchanging the two then calls would exchange the orders written above.
        game.random->then(kOrderDraws, kTenFives).then(kOrderDraws, kZeroToEightThen3);
        game.open();
        reachSongStage(game, answers);
    }

    const CommicsState& state() { return game.state(); }
    CommicsForm& task() { return game.task(); }
    // qobject_cast gives null if the control under kWavMMC is not a MediaControl, so every caller
    // relies on it being one.
    toolkit::MediaControl* sound() { return qobject_cast<toolkit::MediaControl*>(task().control(kWavMMC)); }
    // The sound counts as shown only when both its label and its control are visible.
    bool soundShown() { return task().label(kLbSound)->isVisible() && sound()->isVisible(); }

    void arrangePictures() { arrange(game, kCommicsImage, state().PictureOrder); }
    void arrangeLines() { arrange(game, kHistoriText, state().TextOrder); }
    // Both in their places, the praise answered as given.
    void solve(Answer praise)
    {
        arrangePictures();
        // The reply is queued between the two arrangements: pictures alone ask nothing, and the
        // lines completing the story bring the one praise.
        answers.reply({praise});
        arrangeLines();
    }

    ScriptedAnswers answers;
    TaskGame game;
};

// Resolves a path written in the asset tree's own form against the folder the assets are read
// from.
QString treeFile(const QString& relative)
{
    return assets::path(assets::appPath(), relative);
}

}  // namespace

class CommicsSongStageTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void songStageShowsTheLoadedArrangement();
    void dragExchangesTwoCells_data();
    void dragExchangesTwoCells();
    void rightArrangementPraises_data();
    void rightArrangementPraises();
    void almostRightIsNotPraised_data();
    void almostRightIsNotPraised();
    void everyDragOnARightArrangementPraisesAgain_data();
    void everyDragOnARightArrangementPraisesAgain();
    void checkReadsOnlyTheOrders();
    void linesCannotBeTyped();
    void endButtonAsks_data();
    void endButtonAsks();

    void songPlaysAndRestartsFromTheBeginning();
    void leavingStopsTheSong();
    void withoutSoundTheControlSaysSo();
    void missingSongFileIsShownNotFatal();
};

void CommicsSongStageTest::cleanup()
{
    // Runs after every case, before the next one builds its window.
    TaskGame::settle();
}

void CommicsSongStageTest::songStageShowsTheLoadedArrangement()
{
    SongStage stage;
    QVERIFY(!stage.task().frame(kFrZernitHistoty)->isVisible());
    QVERIFY(stage.task().frame(kBoutHistoriFrame)->isVisible());
    QVERIFY(!stage.soundShown());
    const QStringList song = readSongLines(QStringLiteral(":/builtin/song_lines.txt"));
    QCOMPARE(stage.game.line(0)->text(), song[9]);
    QVERIFY(shown(stage.game.story(0)) == pictureFile(treeFile(QStringLiteral("\\kroko\\img6\\0.jpg"))));
}

void CommicsSongStageTest::dragExchangesTwoCells_data()
{
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::newRow("pictures") << kCommicsImage << 2 << 7;
    QTest::newRow("pictures, backwards") << kCommicsImage << 9 << 0;
    QTest::newRow("lines") << kHistoriText << 1 << 8;
    QTest::newRow("lines, backwards") << kHistoriText << 5 << 4;
}

void CommicsSongStageTest::dragExchangesTwoCells()
{
    QFETCH(QString, cells);
    QFETCH(int, source);
    QFETCH(int, target);
    SongStage stage;
    const bool pictures = cells == kCommicsImage;
    // A reference into the live state, so the reads after the drag see the exchanged entries.
    const CommicsState::Numbers11& order = pictures ? stage.state().PictureOrder : stage.state().TextOrder;
    const int sourceEntry = order[source];
    const int targetEntry = order[target];
    // Pictures compare by the image shown and lines by their text, so one check serves both
    // arrays.
    const auto content = [&](int i) -> QVariant {
        return pictures ? QVariant(shown(stage.game.story(i))) : QVariant(stage.game.line(i)->text());
    };
    const QVariant sourceBefore = content(source);
    const QVariant targetBefore = content(target);

    dragTo(qobject_cast<toolkit::Cell*>(stage.task().control(cells, source)), stage.task().control(cells, target));

    QCOMPARE(order[source], targetEntry);
    QCOMPARE(order[target], sourceEntry);
    QCOMPARE(content(source), targetBefore);
    QCOMPARE(content(target), sourceBefore);
    // DropIndex ends as the target cell; nothing is asked because one exchange leaves the orders
    // still wrong.
    QCOMPARE(stage.state().DropIndex, target);
    QVERIFY(stage.answers.asked.isEmpty());
}

void CommicsSongStageTest::rightArrangementPraises_data()
{
    QTest::addColumn<bool>("listen");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

// Pictures arranged alone neither ask nor mark the task done; the lines then bring a single praise
// with Yes as default, and the song's control appears only for a Yes.
void CommicsSongStageTest::rightArrangementPraises()
{
    QFETCH(bool, listen);
    SongStage stage;
    stage.arrangePictures();
    QVERIFY(stage.answers.asked.isEmpty());
    QVERIFY(!stage.state().TaskDone);

    stage.answers.reply({listen ? Answer::Yes : Answer::No});
    stage.arrangeLines();
    QCOMPARE(stage.answers.prompts(), QStringList{kSongDone});
    QCOMPARE(stage.answers.asked.first().title, QStringLiteral("Зернита"));
    QCOMPARE(stage.answers.asked.first().defaultButton, DefaultButton::Yes);
    QVERIFY(stage.state().StoryRight);
    QVERIFY(stage.state().TaskDone);
    QCOMPARE(stage.soundShown(), listen);
    if (!listen)
        QVERIFY(!stage.sound()->isPlaying());
}

void CommicsSongStageTest::almostRightIsNotPraised_data()
{
    QTest::addColumn<QString>("broken");
    QTest::newRow("two lines exchanged") << kHistoriText;
    QTest::newRow("two pictures exchanged") << kCommicsImage;
}

void CommicsSongStageTest::almostRightIsNotPraised()
{
    QFETCH(QString, broken);
    SongStage stage;
    // Everything in place but two cells of one array.
    if (broken == kHistoriText) {
        stage.arrangePictures();
        stage.arrangeLines();  // asks, answered No
    } else {
        stage.arrangeLines();
        stage.arrangePictures();  // asks, answered No
    }
    // Clears the praise the arranging brought, so only questions raised by the drag below count.
    stage.answers.asked.clear();
    // Exchanging cells 3 and 6 of one array breaks a right story; the check then clears StoryRight
    // and asks nothing.
    dragTo(qobject_cast<toolkit::Cell*>(stage.task().control(broken, 3)), stage.task().control(broken, 6));
    QVERIFY(!stage.state().StoryRight);
    QVERIFY(stage.answers.asked.isEmpty());
}

void CommicsSongStageTest::everyDragOnARightArrangementPraisesAgain_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");  // "same", "other array" or "nowhere"
    QTest::newRow("picture dropped on its own cell") << kCommicsImage << "same";
    QTest::newRow("line dropped on its own box") << kHistoriText << "same";
    QTest::newRow("picture dropped on a text box") << kCommicsImage << "other array";
    QTest::newRow("line dropped on a picture") << kHistoriText << "other array";
    QTest::newRow("picture let go over no cell") << kCommicsImage << "nowhere";
    QTest::newRow("line let go over no cell") << kHistoriText << "nowhere";
}

void CommicsSongStageTest::everyDragOnARightArrangementPraisesAgain()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    SongStage stage;
    stage.solve(Answer::No);
    stage.answers.asked.clear();

    const QString other = from == kCommicsImage ? kHistoriText : kCommicsImage;
    auto* source = qobject_cast<toolkit::Cell*>(stage.task().control(from, 4));
    // A null target stands for letting the drag go over no cell.
    QWidget* target = to == "same" ? source : to == "other array" ? stage.task().control(other, 4) : nullptr;
    const QImage picture = shown(stage.game.story(4));
    const QString line = stage.game.line(4)->text();

    stage.answers.reply({Answer::No});
    // Whatever the drop, no exchange results, yet the check runs again and praises once more,
    // leaving the contents and both identity orders as they were.
    dragTo(source, target);
    QCOMPARE(stage.answers.prompts(), QStringList{kSongDone});
    QVERIFY(shown(stage.game.story(4)) == picture);
    QCOMPARE(stage.game.line(4)->text(), line);
    QVERIFY(stage.state().TaskDone);
    for (int i = 0; i < kStories; ++i) {
        QCOMPARE(stage.state().PictureOrder[i], i);
        QCOMPARE(stage.state().TextOrder[i], i);
    }
}

// After solving, a line's text is overwritten; dropping picture 0 on itself still praises, since
// the check reads PictureOrder and TextOrder and not what the boxes show.
void CommicsSongStageTest::checkReadsOnlyTheOrders()
{
    SongStage stage;
    stage.solve(Answer::No);
    stage.game.line(2)->setText(QStringLiteral("не та строка"));
    stage.answers.asked.clear();
    dragTo(stage.game.story(0), stage.game.story(0));
    QCOMPARE(stage.answers.prompts(), QStringList{kSongDone});
}

void CommicsSongStageTest::linesCannotBeTyped()
{
    SongStage stage;
    toolkit::TextBox* box = stage.game.line(3);
    const QString line = box->text();
    box->setFocus();
    // Latin letters: QTest cannot type others, and a read-only box refuses
    // every letter alike.
    QTest::keyClicks(box, QStringLiteral("abc"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(box->text(), line);
}

// done chooses whether the story was solved first, which changes the question; yes chooses whether
// the end is confirmed.
void CommicsSongStageTest::endButtonAsks_data()
{
    QTest::addColumn<bool>("done");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    QTest::newRow("before success, Yes") << false << true << kStartOver;
    QTest::newRow("before success, No") << false << false << kStartOver;
    QTest::newRow("after the praise answered No, Yes") << true << true << kAlreadyDone;
    QTest::newRow("after the praise answered No, No") << true << false << kAlreadyDone;
}

void CommicsSongStageTest::endButtonAsks()
{
    QFETCH(bool, done);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    SongStage stage;
    if (done)
        stage.solve(Answer::No);
    stage.answers.asked.clear();

    stage.answers.reply({yes ? Answer::Yes : Answer::No});
    stage.game.clickButton(kEndButton);
    QCOMPARE(stage.answers.prompts(), QStringList{question});
    QCOMPARE(stage.answers.asked.first().defaultButton, DefaultButton::Yes);
    // Yes unloads the task and shows the menu; No keeps the window on its song stage with TaskDone
    // as it was.
    QCOMPARE(stage.task().isLoaded(), !yes);
    QCOMPARE(stage.game.menu().isVisible(), yes);
    if (!yes) {
        QVERIFY(stage.task().isVisible());
        QVERIFY(stage.task().frame(kBoutHistoriFrame)->isVisible());
        QCOMPARE(bool(stage.state().TaskDone), done);
    }
}

void CommicsSongStageTest::songPlaysAndRestartsFromTheBeginning()
{
    REQUIRE_SOUND_DEVICE()
    SongStage stage;
    stage.solve(Answer::Yes);
    QVERIFY(stage.soundShown());
    toolkit::MediaControl* sound = stage.sound();
    QVERIFY2(sound->problem().isEmpty(), qPrintable(sound->problem()));
    // Waits up to ten seconds for playback to pass 1.5 s, so that a restart can be told apart from
    // continued play.
    QTRY_VERIFY_WITH_TIMEOUT(sound->isPlaying() && sound->position() > 1500, 10000);

    // A click on a picture praises again; Yes starts the song over.
    stage.answers.reply({Answer::Yes});
    // Dropping picture 0 on itself rechecks the right story and brings the second praise, answered
    // Yes.
    dragTo(stage.game.story(0), stage.game.story(0));
    QCOMPARE(stage.answers.asked.size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(sound->isPlaying(), 5000);
    // A position under 1.5 s shows the song started over rather than playing on.
    QVERIFY2(sound->position() < 1500, qPrintable(QString::number(sound->position())));
    QVERIFY(stage.soundShown());
}

void CommicsSongStageTest::leavingStopsTheSong()
{
    REQUIRE_SOUND_DEVICE()
    SongStage stage;
    stage.solve(Answer::Yes);
    // QPointer turns null if the control is deleted, which lets the case see that it outlives the
    // close.
    QPointer<toolkit::MediaControl> sound = stage.sound();
    QTRY_VERIFY_WITH_TIMEOUT(sound->isPlaying(), 10000);

    // Closing the window returns to the menu and must stop playback at once.
    stage.task().window()->close();
    QVERIFY(stage.game.menu().isVisible());
    // The control itself goes only when the event loop comes back.
    QVERIFY(sound);
    QVERIFY(!sound->isPlaying());
}

// Set for a run of this program whose sound server has been taken away.
constexpr char kSoundTakenAway[] = "ZERNITA_SOUND_TAKEN_AWAY";

void CommicsSongStageTest::withoutSoundTheControlSaysSo()
{
    // With a device present this process cannot reach the no-sound path, so the case delegates to
    // a child.
    if (hasSoundDevice()) {
        // The marker is set only in the child; if the child still finds a device it fails here
        // instead of starting yet another child.
        QVERIFY2(!qEnvironmentVariableIsSet(kSoundTakenAway),
                 "the sound server was taken away, yet Qt Multimedia still finds a sound output");
        // Qt Multimedia chooses its sound system once per process: the case
        // runs again in a process of its own, with the server out of reach.
        QTemporaryDir nowhere;
        QVERIFY(nowhere.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // PULSE_SERVER and XDG_RUNTIME_DIR both point into an empty directory, so no sound server
        // socket is found there.
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + nowhere.filePath("native"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), nowhere.path());
        environment.insert(QString::fromLatin1(kSoundTakenAway), QStringLiteral("1"));
        QProcess silent;
        silent.setProcessEnvironment(environment);
        // Merging stdout and stderr puts the child's whole report into one read.
        silent.setProcessChannelMode(QProcess::MergedChannels);
        // Passing the function name makes QTest run only this case in the child.
        silent.start(QCoreApplication::applicationFilePath(), {QStringLiteral("withoutSoundTheControlSaysSo")});
        QVERIFY2(silent.waitForFinished(60000), "the run without sound hung");
        const QString report = QString::fromLocal8Bit(silent.readAll());
        QVERIFY2(silent.exitStatus() == QProcess::NormalExit && silent.exitCode() == 0, qPrintable(report));
        // A zero exit would also follow a skipped case; the PASS line shows the case really ran.
        QVERIFY2(report.contains(QStringLiteral("PASS   : CommicsSongStageTest::withoutSoundTheControlSaysSo()")),
                 qPrintable(report));
        return;
    }
    SongStage stage;
    stage.solve(Answer::Yes);
    QVERIFY(stage.soundShown());
    QVERIFY(!stage.sound()->isPlaying());
    // The control must say that there is no sound output device, while the task still counts as
    // done.
    QVERIFY2(stage.sound()->problem().contains(QStringLiteral("нет устройства вывода звука")),
             qPrintable(stage.sound()->problem()));
    QVERIFY(stage.state().TaskDone);
}

void CommicsSongStageTest::missingSongFileIsShownNotFatal()
{
    // The asset tree is copied so the song file can be removed without touching the real one.
    QTemporaryDir copy;
    copyAssetTree(copy.path());
    // Native separators, since the problem text is expected to name the file in that form.
    const QString song = QDir::toNativeSeparators(copy.filePath(QStringLiteral("ideaimg/3405m.wav")));
    QVERIFY(QFile::remove(song));

    SongStage stage(copy.path());
    stage.solve(Answer::Yes);
    QVERIFY(stage.soundShown());
    QVERIFY(!stage.sound()->isPlaying());
    QVERIFY2(stage.sound()->problem().contains(song), qPrintable(stage.sound()->problem()));
    QVERIFY(stage.state().TaskDone);
    QVERIFY(stage.task().isVisible());
}

QTEST_MAIN(CommicsSongStageTest)
#include "test_commics_song_stage.moc"
