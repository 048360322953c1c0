// The game and zernita-pictures started and closed again and again, each
// time at a random moment from 0 to 2 s after their first window shows: while
// the windows still load, while the voice connects to its service or has no
// service at all. Every close is the window manager's close request and must
// end the program with status 0, with nothing for the sanitizers to report.
#include "e2e/Desktop.h"
#include "voice/SpeechRecorder.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <random>

namespace {

constexpr int kRuns = 50;
constexpr int kLatestCloseMs = 2000;
// The delays come from this seed, which a failure names; a run by hand may
// pick another with ZERNITA_STRESS_SEED.
constexpr quint32 kSeed = 20261213u;

}  // namespace

class StartCloseStress : public QObject {
    Q_OBJECT
private slots:
    void endsWithZeroWhenClosedAtAnyMoment_data();
    void endsWithZeroWhenClosedAtAnyMoment();
};

void StartCloseStress::endsWithZeroWhenClosedAtAnyMoment_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("speech");
    const QString game = Desktop::gameExecutable();
    QTest::newRow("game with speech") << game << QStringLiteral("Зернита") << true;
    QTest::newRow("game without speech") << game << QStringLiteral("Зернита") << false;
    QTest::newRow("pictures") << QStringLiteral(ZERNITA_PICTURES) << QStringLiteral("Зернита: свои картинки") << false;
}

void StartCloseStress::endsWithZeroWhenClosedAtAnyMoment()
{
    QFETCH(QString, program);
    QFETCH(QString, title);
    QFETCH(bool, speech);
    std::optional<SpeechRecorder> service;
    if (speech) {
        service.emplace();
        QVERIFY2(!service->address().isEmpty(), qPrintable(service->problem()));
    }
    const quint32 seed = qEnvironmentVariableIsSet("ZERNITA_STRESS_SEED")
                             ? quint32(qEnvironmentVariableIntValue("ZERNITA_STRESS_SEED"))
                             : kSeed;
    std::mt19937 random(seed);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    Desktop desktop;
    QVERIFY(desktop.isReady());
    desktop.setEnvironment(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    desktop.setEnvironment(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    if (service)
        desktop.setEnvironment(QStringLiteral("SPEECHD_ADDRESS"), service->address());

    for (int run = 1; run <= kRuns; ++run) {
        const int delayMs = int(random() % (kLatestCloseMs + 1));
        const QString which = QStringLiteral("run %1 of %2 (seed %3), closed %4 ms after the window showed")
                                  .arg(run)
                                  .arg(kRuns)
                                  .arg(seed)
                                  .arg(delayMs);
        QVERIFY2(desktop.launch(program), qPrintable(which));
        const quint64 window = desktop.waitForWindow(title, 30000);
        QVERIFY2(window, qPrintable(which + QStringLiteral(": no window; ") + desktop.describe()));
        // The moment of the close is what this test varies.
        QThread::msleep(delayMs);
        QVERIFY2(desktop.closeWindow(window), qPrintable(which));
        int status = -1;
        const bool ended = desktop.waitForExit(30000, &status);
        QVERIFY2(
            ended && status == 0,
            qPrintable(which + QStringLiteral(": ")
                       + (ended ? QStringLiteral("status %1").arg(status) : QStringLiteral("crashed or did not end"))
                       + QStringLiteral("; it said: ") + QString::fromLocal8Bit(desktop.standardError().right(6000))));
    }
}

QTEST_GUILESS_MAIN(StartCloseStress)
#include "stress_start_close.moc"
