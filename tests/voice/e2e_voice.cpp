// The game speaking to a child, heard by a real Speech Dispatcher of the
// test's own that writes down what it is asked to say: a rest of the pointer
// on a menu button, a quick pass over pictures, a question box, F1, M, and
// silence while a screen reader runs or when there is no speech service.
#include "e2e/Desktop.h"
#include "game/Phrases.h"
#include "media/SoundServer.h"
#include "support/Devices.h"
#include "voice/SpeechRecorder.h"

#include <QtTest>

namespace {

const QString kAssemble = QStringLiteral("Собрать картинку");

// Places in the windows' client areas, in pixels of the design.
const QPoint kAssembleButton(311, 306);
QPoint choicePicture(int column)
{
    return {115 + 184 * column, 155};
}
const QPoint kAssembledViewButton(716, 104);
const QString kQuestion = QStringLiteral("Хотите собрать эту картинку ещё один раз");

QString arg(QPoint at)
{
    return QStringLiteral("%1 %2").arg(at.x()).arg(at.y());
}

int count(const QString& transcript, const QString& text)
{
    return int(transcript.count(text));
}

// The game on its own display with its own settings file, speaking to
// speech (or to nothing when its address is empty).
struct Game {
    explicit Game(const QString& speechAddress)
    {
        QVERIFY(config.isValid());
        QVERIFY(desktop.isReady());
        desktop.setEnvironment(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        if (!speechAddress.isEmpty())
            desktop.setEnvironment(QStringLiteral("SPEECHD_ADDRESS"), speechAddress);
    }

    QTemporaryDir config;
    Desktop desktop;
};

// Opens the picture puzzle's question box from the menu; the box's window, or 0.
quint64 openQuestionBox(Desktop& desktop)
{
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"));
    if (!menu || !desktop.click(desktop.geometry(menu).topLeft() + kAssembleButton))
        return 0;
    const quint64 puzzle = desktop.waitForWindow(QStringLiteral("Выбери картинку"));
    if (!puzzle)
        return 0;
    const QPoint origin = desktop.geometry(puzzle).topLeft();
    if (!desktop.click(origin + choicePicture(3)) || !desktop.waitForWindow(QStringLiteral("Собери картинку"))
        || !desktop.click(origin + kAssembledViewButton))
        return 0;
    return desktop.waitForWindow(QStringLiteral("Зернита"));
}

}  // namespace

class VoiceEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void speaksCaptionsQuestionsAndObeysF1AndM();
    void keepsQuietWhileAScreenReaderRuns();
    void playsOnWithoutASpeechService();
    void speaksOnceASlowServiceAnswers();
    void endsCleanlyAtEveryStageOfTheConnection_data();
    void endsCleanlyAtEveryStageOfTheConnection();
    void isHeardFromTheSoundServer();
};

void VoiceEndToEndTest::speaksCaptionsQuestionsAndObeysF1AndM()
{
    SpeechRecorder speech;
    QVERIFY2(!speech.address().isEmpty(), qPrintable(speech.problem()));
    Game game(speech.address());
    Desktop& desktop = game.desktop;
    QVERIFY(desktop.launch());
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"));
    QVERIFY2(menu, desktop.describe().constData());
    const QPoint menuOrigin = desktop.geometry(menu).topLeft();

    // The pointer resting on a button: its caption, once.
    QVERIFY(desktop.moveMouse(menuOrigin + kAssembleButton));
    QVERIFY2(speech.waitFor([](const QString& t) { return t.contains(kAssemble); }), qPrintable(speech.transcript()));
    QVERIFY(desktop.focus(menu));
    QVERIFY(desktop.key(QStringLiteral("F1")));
    QVERIFY2(speech.waitFor([](const QString& t) { return count(t, kAssemble) == 2; }),
             qPrintable(speech.transcript()));

    // A quick pass over three pictures says nothing; the fourth, rested on, is said.
    QVERIFY(desktop.click(menuOrigin + kAssembleButton));
    const quint64 puzzle = desktop.waitForWindow(QStringLiteral("Выбери картинку"));
    QVERIFY2(puzzle, desktop.describe().constData());
    const QPoint origin = desktop.geometry(puzzle).topLeft();
    bool moved = false;
    desktop.run(QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("xdotool mousemove %1 mousemove %2 mousemove %3 mousemove %4")
                                           .arg(arg(origin + choicePicture(0)), arg(origin + choicePicture(1)),
                                                arg(origin + choicePicture(2)), arg(origin + choicePicture(3)))},
                &moved);
    QVERIFY(moved);
    QVERIFY2(speech.waitFor([](const QString& t) { return t.contains(QStringLiteral("Соцветие")); }),
             qPrintable(speech.transcript()));

    // A question box says its question; F1 says it again.
    QVERIFY(desktop.click(origin + choicePicture(3)));
    QVERIFY(desktop.waitForWindow(QStringLiteral("Собери картинку")));
    QVERIFY(desktop.click(origin + kAssembledViewButton));
    const QString question = QStringLiteral("Хотите собрать эту картинку ещё один раз");
    QVERIFY2(speech.waitFor([&](const QString& t) { return t.contains(question); }), qPrintable(speech.transcript()));
    const quint64 box = desktop.waitForWindow(QStringLiteral("Зернита"));
    QVERIFY(box);
    QVERIFY(desktop.focus(box));
    QVERIFY(desktop.key(QStringLiteral("F1")));
    QVERIFY2(speech.waitFor([&](const QString& t) { return count(t, question) == 2; }),
             qPrintable(speech.transcript()));

    // M silences: F1 says nothing until M turns the voice on again.
    QVERIFY(desktop.key(QStringLiteral("m")));
    QVERIFY(desktop.key(QStringLiteral("F1")));
    QVERIFY(desktop.key(QStringLiteral("m")));
    const QString voiceOn = game::phrases::voiceOn().spoken.chopped(1);
    QVERIFY2(speech.waitFor([&](const QString& t) { return t.contains(voiceOn); }), qPrintable(speech.transcript()));
    const QString transcript = speech.transcript();
    QCOMPARE(count(transcript, question), 2);
    QVERIFY2(transcript.indexOf(voiceOn) > transcript.lastIndexOf(question), qPrintable(transcript));
    for (const QString& passed : {QStringLiteral("Собака"), QStringLiteral("Цветок"), QStringLiteral("Белый медведь")})
        QVERIFY2(!transcript.contains(passed), qPrintable(transcript));
    QCOMPARE(count(transcript, QStringLiteral("Соцветие")), 1);

    // The choice is the player's for the next run too.
    QFile settings(game.config.path() + QStringLiteral("/zernita/zernita.conf"));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QVERIFY2(settings.readAll().contains("voice=true"), "M did not remember the voice");
}

void VoiceEndToEndTest::keepsQuietWhileAScreenReaderRuns()
{
    SpeechRecorder speech;
    QVERIFY2(!speech.address().isEmpty(), qPrintable(speech.problem()));
    // A session bus of the test's own, where the accessibility bus says a
    // screen reader runs.
    QProcess bus;
    // The accessibility bus it starts writes the switch into the user's
    // settings database; a home of the test's own keeps a developer's desktop
    // from starting a screen reader at the next login.
    QTemporaryDir home;
    QProcessEnvironment busEnvironment = QProcessEnvironment::systemEnvironment();
    busEnvironment.insert(QStringLiteral("HOME"), home.path());
    busEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    bus.setProcessEnvironment(busEnvironment);
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QVERIFY2(bus.waitForStarted(5000) && bus.waitForReadyRead(10000), "dbus-daemon did not start");
    const QString address = QString::fromUtf8(bus.readLine().trimmed());
    const auto setScreenReader = [&](bool running) {
        QProcess send;
        QProcessEnvironment env = busEnvironment;
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        send.setProcessEnvironment(env);
        send.start(
            QStringLiteral("dbus-send"),
            {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.a11y.Bus"),
             QStringLiteral("/org/a11y/bus"), QStringLiteral("org.freedesktop.DBus.Properties.Set"),
             QStringLiteral("string:org.a11y.Status"), QStringLiteral("string:ScreenReaderEnabled"),
             QStringLiteral("variant:boolean:%1").arg(running ? QStringLiteral("true") : QStringLiteral("false"))});
        return send.waitForFinished(15000) && send.exitCode() == 0;
    };
    QVERIFY2(setScreenReader(true), "the accessibility bus did not take ScreenReaderEnabled");

    Game game(speech.address());
    Desktop& desktop = game.desktop;
    desktop.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    QVERIFY(desktop.launch());
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"));
    QVERIFY2(menu, desktop.describe().constData());
    QVERIFY(desktop.click(desktop.geometry(menu).topLeft() + kAssembleButton));
    const quint64 puzzle = desktop.waitForWindow(QStringLiteral("Выбери картинку"));
    QVERIFY2(puzzle, desktop.describe().constData());
    const QPoint origin = desktop.geometry(puzzle).topLeft();
    QVERIFY(desktop.click(origin + choicePicture(3)));
    QVERIFY(desktop.waitForWindow(QStringLiteral("Собери картинку")));
    // The box is on the screen, so its question has been given to the voice.
    QVERIFY(desktop.click(origin + kAssembledViewButton));
    const quint64 box = desktop.waitForWindow(QStringLiteral("Зернита"));
    QVERIFY(box);

    // Once the screen reader stops, F1 says the question the game kept to
    // itself; pressed until the change has reached the game, it is the only
    // thing said, so nothing was said before.
    QVERIFY(setScreenReader(false));
    QVERIFY(desktop.focus(box));
    const QString question = QStringLiteral("Хотите собрать эту картинку ещё один раз");
    bool heard = false;
    for (int tries = 0; tries < 30 && !heard; ++tries) {
        QVERIFY(desktop.key(QStringLiteral("F1")));
        heard = speech.waitFor([&](const QString& t) { return t.contains(question); }, 500);
    }
    QVERIFY2(heard, qPrintable(speech.transcript()));
    const QString transcript = speech.transcript();
    QCOMPARE(count(transcript, question), 1);
    QVERIFY2(!transcript.contains(kAssemble) && !transcript.contains(QStringLiteral("Соцветие")),
             qPrintable(transcript));
    bus.kill();
    bus.waitForFinished(3000);
}

void VoiceEndToEndTest::playsOnWithoutASpeechService()
{
    Game game({});
    Desktop& desktop = game.desktop;
    QVERIFY(desktop.launch());
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"));
    QVERIFY2(menu, desktop.describe().constData());
    QVERIFY(desktop.click(desktop.geometry(menu).topLeft() + kAssembleButton));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("Выбери картинку")), desktop.describe().constData());
    const QByteArray said = desktop.standardError();
    QVERIFY2(said.count("голоса пока нет") <= 1, said.constData());
}

void VoiceEndToEndTest::speaksOnceASlowServiceAnswers()
{
    // A service still starting on a slow machine: the game plays meanwhile,
    // and the box on the screen when the service answers is said then.
    SpeechRecorder speech(SpeechRecorder::answeringAfter(3000));
    QVERIFY2(!speech.address().isEmpty(), qPrintable(speech.problem()));
    Game game(speech.address());
    Desktop& desktop = game.desktop;
    QVERIFY(desktop.launch());
    const quint64 box = openQuestionBox(desktop);
    QVERIFY2(box, desktop.describe().constData());
    QVERIFY2(speech.waitFor([](const QString& t) { return t.contains(kQuestion); }), qPrintable(speech.transcript()));
    QVERIFY(desktop.focus(box));
    QVERIFY(desktop.key(QStringLiteral("F1")));
    QVERIFY2(speech.waitFor([](const QString& t) { return count(t, kQuestion) == 2; }),
             qPrintable(speech.transcript()));
    QVERIFY2(!desktop.standardError().contains("голоса"), desktop.standardError().constData());
}

void VoiceEndToEndTest::endsCleanlyAtEveryStageOfTheConnection_data()
{
    QTest::addColumn<QString>("stage");
    QTest::newRow("no service") << "none";
    QTest::newRow("a service the game starts") << "started";
    QTest::newRow("a service still answering") << "slow";
    QTest::newRow("a service speaking aloud") << "speaking";
}

void VoiceEndToEndTest::endsCleanlyAtEveryStageOfTheConnection()
{
    QFETCH(QString, stage);
    std::unique_ptr<SpeechRecorder> speech;
    if (stage == QLatin1String("slow"))
        speech = std::make_unique<SpeechRecorder>(SpeechRecorder::answeringAfter(3000));
    else if (stage == QLatin1String("speaking"))
        speech = std::make_unique<SpeechRecorder>(SpeechRecorder::aloud());
    if (speech)
        QVERIFY2(!speech->address().isEmpty(), qPrintable(speech->problem()));
    QTemporaryDir runtime;
    Game game(speech ? speech->address() : QString());
    Desktop& desktop = game.desktop;
    if (stage == QLatin1String("started")) {
        // The usual address in a runtime folder of the test's own: the game
        // starts the desktop's service there, as it does for a family.
        desktop.setEnvironment(QStringLiteral("SPEECHD_ADDRESS"), {});
        desktop.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    }
    QVERIFY(desktop.launch());
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"));
    QVERIFY2(menu, desktop.describe().constData());
    if (stage == QLatin1String("speaking")) {
        QVERIFY(desktop.moveMouse(desktop.geometry(menu).topLeft() + kAssembleButton));
        QVERIFY2(!media_testing::recordServerUntilLoud(1000, 15000).isEmpty(), "espeak-ng was not heard");
    }
    QVERIFY(desktop.closeWindow(menu));
    int status = -1;
    QVERIFY2(desktop.waitForExit(5000, &status), desktop.describe().constData());
    QCOMPARE(status, 0);
    const QByteArray said = desktop.standardError();
    QVERIFY2(!said.contains("QThread") && !said.contains("exception"), said.constData());
}

void VoiceEndToEndTest::isHeardFromTheSoundServer()
{
    const QString problem = media_testing::soundServerProblem();
    REQUIRE_DEVICE(problem.isEmpty(), problem);
    SpeechRecorder speech(SpeechRecorder::aloud());
    QVERIFY2(!speech.address().isEmpty(), qPrintable(speech.problem()));
    Game game(speech.address());
    Desktop& desktop = game.desktop;
    QVERIFY(desktop.launch());
    QVERIFY2(openQuestionBox(desktop), desktop.describe().constData());
    // espeak-ng's Russian voice on the sound server, well above silence.
    const QByteArray heard = media_testing::recordServerUntilLoud(3000, 20000);
    QVERIFY2(
        media_testing::peak(heard) >= 3000,
        qPrintable(QStringLiteral("loudest sample %1 of %2 bytes").arg(media_testing::peak(heard)).arg(heard.size())));
}

QTEST_GUILESS_MAIN(VoiceEndToEndTest)
#include "e2e_voice.moc"
