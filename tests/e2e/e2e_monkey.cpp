// A seeded monkey: the real game, as the sanitizers' build makes it, on its
// own X server with a window manager, the private sound server and a speech
// service of the test's own, hammered with a random stream of clicks, taps,
// drags, pointer moves, keys and close requests in whatever window or
// question box is on top. When the game ends as it should (status 0) it is
// started again. A crash, a sanitizer's report, a status other than 0 or a
// game that no longer answers the window manager's ping fails the test with
// its seed and the last events. The same seed sends the same stream:
//
//   e2e_monkey --seed N --events K
//
// Without --seed it runs the fixed seeds of the test command.
#include "e2e/Desktop.h"
#include "e2e/XHand.h"
#include "support/Devices.h"
#include "voice/SpeechRecorder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>
#include <random>

namespace {

// The seeds the test command runs, and how many events each.
constexpr quint32 kFixedSeeds[] = {20261213u, 27u, 4242u};
constexpr int kEventsPerSeed = 600;
// An answer to a ping slower than this is a hang: the game's event loop no
// longer turns. Generous, as the sanitizers' build on a busy machine opens
// a window in a second or two.
constexpr int kHangMs = 8000;
// How long the game may show no window at all, between two of its windows or
// while it starts.
constexpr int kNoWindowMs = 30000;
constexpr int kEventsRemembered = 25;

struct Replay {
    std::optional<quint32> seed;
    int events = kEventsPerSeed;
};

Replay& replay()
{
    static Replay r;
    return r;
}

qint64 peakResidentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// One run of the monkey over one game on one desktop.
class Monkey {
public:
    Monkey(Desktop& desktop, XHand& hand, quint32 seed, int events)
        : desktop_(desktop),
          hand_(hand),
          random_(seed),
          seed_(seed),
          events_(events)
    {}

    // Empty when the game came through; else what went wrong, with the seed,
    // the last events and what the game said.
    QString run()
    {
        QElapsedTimer clock;
        clock.start();
        if (!desktop_.launch())
            return failure(QStringLiteral("the game did not start"));
        for (event_ = 1; event_ <= events_; ++event_) {
            std::vector<XHand::ClientWindow> windows;
            if (QString why = windowsOfTheGame(&windows); !why.isEmpty())
                return failure(why);
            act(windows);
            if (QString why = answers(); !why.isEmpty())
                return failure(why);
            if (event_ % 25 == 0)
                peakKb_ = std::max(peakKb_, peakResidentKb(desktop_.process().processId()));
        }
        peakKb_ = std::max(peakKb_, peakResidentKb(desktop_.process().processId()));
        const double seconds = clock.elapsed() / 1000.0;
        if (QString why = closeTheGame(); !why.isEmpty())
            return failure(why);
        QStringList visited(visited_.begin(), visited_.end());
        visited.sort();
        std::printf(
            "seed %u: %d events in %.1f s, %.1f events/s; the game started %d times; "
            "peak resident memory of the game %lld MB; windows: «%s»\n",
            seed_, events_, seconds, events_ / seconds, starts_, peakKb_ / 1024,
            qPrintable(visited.join(QStringLiteral("», «"))));
        std::fflush(stdout);
        return {};
    }

private:
    int below(int n) { return int(random_() % quint32(n)); }
    // A point inside the area: the same seed sends the same stream to
    // windows of the same sizes.
    QPoint pointIn(const QRect& area)
    {
        return area.topLeft() + QPoint(below(std::max(1, area.width())), below(std::max(1, area.height())));
    }

    void note(const QString& what)
    {
        last_.push_back(QStringLiteral("#%1 %2").arg(event_).arg(what));
        if (last_.size() > kEventsRemembered)
            last_.pop_front();
    }

    void pause(int ms)
    {
        // The game's standard error is read meanwhile, so that it never
        // waits on a full pipe.
        QCoreApplication::processEvents();
        QThread::msleep(ms);
    }

    bool running() const { return desktop_.process().state() != QProcess::NotRunning; }

    // The game's viewable windows, once it shows one; a game that ended as it
    // should is started again.
    QString windowsOfTheGame(std::vector<XHand::ClientWindow>* windows)
    {
        QDeadlineTimer deadline(kNoWindowMs);
        while (true) {
            if (!running()) {
                int status = -1;
                if (!desktop_.waitForExit(10000, &status))
                    return QStringLiteral("the game crashed or left a sanitizer report");
                if (status != 0)
                    return QStringLiteral("the game ended with status %1").arg(status);
                note(QStringLiteral("the game ended with status 0: started again"));
                if (!desktop_.launch())
                    return QStringLiteral("the game did not start again");
                ++starts_;
                deadline.setRemainingTime(kNoWindowMs);
            }
            *windows = hand_.windowsOf(desktop_.process().processId());
            if (!windows->empty())
                return {};
            if (deadline.hasExpired())
                return QStringLiteral("the game shows no window for %1 s").arg(kNoWindowMs / 1000);
            pause(20);
        }
    }

    // One event, on the active window of the game, or now and then on
    // another one of its windows (under a question box, say).
    void act(const std::vector<XHand::ClientWindow>& windows)
    {
        auto target = std::find_if(windows.begin(), windows.end(), [](const auto& w) { return w.active; });
        if (target == windows.end() || below(10) == 0)
            target = windows.begin() + below(int(windows.size()));
        const XHand::ClientWindow& window = *target;
        target_ = window.id;
        visited_.insert(window.title);
        const QString in
            = QStringLiteral(" in «%1» %2x%3").arg(window.title).arg(window.area.width()).arg(window.area.height());
        static const char* const kKeys[]
            = {"Left", "Right", "Up", "Down", "space", "Return", "Escape", "Tab", "F1", "F11", "m"};
        const int dice = below(1000);
        if (dice < 300) {
            const QPoint at = pointIn(window.area);
            note(QStringLiteral("click at %1,%2").arg(at.x()).arg(at.y()) + in);
            hand_.move(at);
            pause(below(20));
            hand_.button(1, true);
            pause(below(40));
            hand_.button(1, false);
        } else if (dice < 400) {
            const QPoint at = pointIn(window.area);
            const int taps = 1 + below(2);
            note(QStringLiteral("%1 tap at %2,%3").arg(taps).arg(at.x()).arg(at.y()) + in);
            hand_.move(at);
            for (int i = 0; i < taps; ++i) {
                hand_.button(1, true);
                hand_.button(1, false);
            }
        } else if (dice < 560) {
            const QPoint from = pointIn(window.area), to = pointIn(window.area);
            note(QStringLiteral("drag from %1,%2 to %3,%4").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y()) + in);
            hand_.move(from);
            hand_.button(1, true);
            pause(10 + below(30));
            const int steps = 2 + below(8);
            for (int i = 1; i <= steps; ++i) {
                hand_.move(from + (to - from) * i / steps);
                pause(5 + below(10));
            }
            hand_.button(1, false);
        } else if (dice < 600) {
            const QPoint at = pointIn(window.area);
            note(QStringLiteral("pointer rests at %1,%2").arg(at.x()).arg(at.y()) + in);
            hand_.move(at);
        } else if (dice < 615) {
            const QPoint at = pointIn(window.area);
            note(QStringLiteral("right click at %1,%2").arg(at.x()).arg(at.y()) + in);
            hand_.move(at);
            hand_.button(3, true);
            hand_.button(3, false);
        } else if (dice < 985) {
            const char* key = kKeys[below(int(std::size(kKeys)))];
            note(QStringLiteral("key %1").arg(QLatin1String(key)) + in);
            hand_.key(QLatin1String(key));
        } else if (dice < 993) {
            note(QStringLiteral("Alt+F4") + in);
            hand_.key(QStringLiteral("F4"), true);
        } else {
            note(QStringLiteral("close request") + in);
            hand_.askToClose(window.id);
        }
        pause(below(15));
    }

    // Whether the game still answers: a ping to the window of the event, or,
    // when that one went with the event, to one there now.
    QString answers()
    {
        XHand::Ping answer = hand_.ping(target_, kHangMs);
        if (answer == XHand::Ping::Gone && running()) {
            // Closed, or hidden for the next window: the game goes on
            // elsewhere, or shows nothing for a moment.
            const std::vector<XHand::ClientWindow> windows = hand_.windowsOf(desktop_.process().processId());
            if (!windows.empty())
                answer = hand_.ping(windows.back().id, kHangMs);
        }
        if (answer != XHand::Ping::Silent || !running())
            return {};
        return QStringLiteral("the game hangs: no answer to the window manager's ping in %1 s").arg(kHangMs / 1000);
    }

    // Asks the game to end as a player would, so that the leak checker sees
    // a whole run: Escape for a box, a close request to the top window.
    QString closeTheGame()
    {
        for (int round = 0; round < 40 && running(); ++round) {
            const std::vector<XHand::ClientWindow> windows = hand_.windowsOf(desktop_.process().processId());
            if (!windows.empty()) {
                note(QStringLiteral("at the end: Escape, then a close request to «%1»").arg(windows.back().title));
                hand_.key(QStringLiteral("Escape"));
                hand_.askToClose(windows.back().id);
            }
            desktop_.process().waitForFinished(500);
        }
        int status = -1;
        if (running())
            return QStringLiteral("the game did not end after 40 close requests");
        if (!desktop_.waitForExit(10000, &status))
            return QStringLiteral("the game crashed or left a sanitizer report as it ended");
        if (status != 0)
            return QStringLiteral("the game ended with status %1").arg(status);
        return {};
    }

    // The whole story on standard output (Qt Test cuts long messages), a
    // summary with the seed for the failure itself.
    QString failure(const QString& why)
    {
        const QString summary
            = QStringLiteral("seed %1, event %2 of %3: %4").arg(seed_).arg(event_).arg(events_).arg(why);
        const QString again
            = QStringLiteral("the same stream again: e2e_monkey --seed %1 --events %2").arg(seed_).arg(events_);
        QString text = summary + QStringLiteral("\nthe last events:\n");
        for (const QString& line : last_)
            text += QStringLiteral("  ") + line + QLatin1Char('\n');
        const QByteArray report = desktop_.sanitizerReport();
        text += QStringLiteral("the game said:\n")
                + QString::fromLocal8Bit(report.isEmpty() ? desktop_.standardError().right(4000) : report);
        std::printf("%s\n%s\n", qPrintable(text), qPrintable(again));
        std::fflush(stdout);
        return summary + QStringLiteral("; ") + again;
    }

    Desktop& desktop_;
    XHand& hand_;
    std::mt19937 random_;
    quint32 seed_;
    int events_;
    int event_ = 0;
    int starts_ = 1;
    qint64 peakKb_ = 0;
    XHand::Window target_ = 0;
    std::deque<QString> last_;
    QSet<QString> visited_;
};

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT
private slots:
    void survivesARandomHand_data();
    void survivesARandomHand();
};

void MonkeyTest::survivesARandomHand_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("events");
    if (replay().seed) {
        QTest::addRow("seed %u", *replay().seed) << *replay().seed << replay().events;
        return;
    }
    for (quint32 seed : kFixedSeeds)
        QTest::addRow("seed %u", seed) << seed << kEventsPerSeed;
}

void MonkeyTest::survivesARandomHand()
{
    QFETCH(quint32, seed);
    QFETCH(int, events);
    REQUIRE_DEVICE(!QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty(),
                   "openbox, the window manager of the close requests and Alt+F4, is missing; scripts/setup.sh "
                   "installs it");
    REQUIRE_DEVICE(qEnvironmentVariableIsSet("PULSE_SERVER"),
                   "no sound server for the song; run the test with scripts/sound-server.sh");
    SpeechRecorder speech;
    REQUIRE_DEVICE(!speech.address().isEmpty(), speech.problem());

    // Settings of its own, so that F11 and M chosen by the monkey last only
    // for this stream.
    QTemporaryDir settings;
    QVERIFY(settings.isValid());
    Desktop desktop;
    QVERIFY(desktop.isReady());
    desktop.setEnvironment(QStringLiteral("SPEECHD_ADDRESS"), speech.address());
    desktop.setEnvironment(QStringLiteral("XDG_CONFIG_HOME"), settings.path());

    QProcess windowManager;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), desktop.display());
    windowManager.setProcessEnvironment(environment);
    windowManager.setStandardOutputFile(QProcess::nullDevice());
    windowManager.setStandardErrorFile(QProcess::nullDevice());
    windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    QVERIFY(windowManager.waitForStarted(5000));
    const auto stopWindowManager = qScopeGuard([&windowManager] {
        windowManager.terminate();
        if (!windowManager.waitForFinished(3000))
            windowManager.kill();
    });

    XHand hand(desktop.display());
    QVERIFY2(hand.problem().isEmpty(), qPrintable(hand.problem()));
    QDeadlineTimer managed(15000);
    while (!hand.hasWindowManager() && !managed.hasExpired())
        QThread::msleep(20);
    QVERIFY2(hand.hasWindowManager(), "openbox did not take the display");

    Monkey monkey(desktop, hand, seed, events);
    const QString failure = monkey.run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // --seed and --events are the monkey's; the rest go to Qt Test.
    QStringList rest;
    const QStringList arguments = app.arguments();
    for (int i = 0; i < arguments.size(); ++i) {
        bool ok = true;
        if (arguments[i] == QLatin1String("--seed") && i + 1 < arguments.size())
            replay().seed = arguments[++i].toUInt(&ok);
        else if (arguments[i] == QLatin1String("--events") && i + 1 < arguments.size())
            replay().events = arguments[++i].toInt(&ok);
        else
            rest << arguments[i];
        if (!ok || replay().events < 1) {
            std::fprintf(stderr, "usage: e2e_monkey [--seed N] [--events K] [Qt Test options]\n");
            return 2;
        }
    }
    MonkeyTest test;
    return QTest::qExec(&test, rest);
}

#include "e2e_monkey.moc"
