// How soon the game's client of the speech service is ready, against a real
// Speech Dispatcher with the desktop's espeak-ng and its thousands of
// voices: from start to ready, to the first text received, and how long the
// full list of voices (which the game never waits for) takes to arrive.
#include "support/Figures.h"
#include "toolkit/speech/SpeechProtocol.h"
#include "toolkit/speech/SystemSpeech.h"
#include "voice/SpeechRecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Runs the event loop until done holds, at most timeoutMs.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return done();
}

// The whole voice list over the service's socket, as a client that lists
// every voice before speaking would wait for it.
double listAllVoicesMs(const QString& socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(5000))
        return -1;
    toolkit::speech::ReplyReader replies;
    QElapsedTimer timer;
    timer.start();
    socket.write(toolkit::speech::command(QStringLiteral("LIST SYNTHESIS_VOICES")));
    while (socket.waitForReadyRead(10000)) {
        replies.feed(socket.readAll());
        if (replies.next())
            return timer.nsecsElapsed() / 1e6;
    }
    return -1;
}

// From start to ready when the service is not running and the client starts
// the desktop's own, in a runtime folder of its own; the service is ended after.
double readyWhenStartedMs()
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qunsetenv("SPEECHD_ADDRESS");
    QElapsedTimer timer;
    timer.start();
    double ms = -1;
    {
        toolkit::SystemSpeech speech;
        speech.start();
        if (spinUntil([&] { return speech.isReady(); }))
            ms = timer.nsecsElapsed() / 1e6;
    }
    QFile pidFile(runtime.filePath(QStringLiteral("speech-dispatcher/pid/speech-dispatcher.pid")));
    if (pidFile.open(QIODevice::ReadOnly))
        ::kill(pidFile.readAll().trimmed().toInt(), SIGTERM);
    return ms;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    SpeechRecorder service;
    if (service.address().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(service.problem()));
        return 1;
    }
    qputenv("SPEECHD_ADDRESS", service.address().toUtf8());
    std::vector<double> readyMs, heardMs, listMs;
    for (int i = 0; i < runs; ++i) {
        const QString text = QStringLiteral("Проба %1").arg(i);
        const qint64 started = nowNs();
        toolkit::SystemSpeech speech;
        speech.start();
        if (!spinUntil([&] { return speech.isReady(); })) {
            std::fprintf(stderr, "run %d: the service never became ready\n", i + 1);
            return 1;
        }
        readyMs.push_back((nowNs() - started) / 1e6);
        speech.say(text);
        if (!spinUntil([&] { return service.transcript().contains(text); })) {
            std::fprintf(stderr, "run %d: the text was not received\n", i + 1);
            return 1;
        }
        for (const SpeechRecorder::Utterance& u : service.said())
            if (u.text.contains(text))
                heardMs.push_back((u.receivedNs - started) / 1e6);
        listMs.push_back(listAllVoicesMs(service.address().section(QLatin1Char(':'), 1)));
    }
    std::vector<double> startedMs;
    for (int i = 0; i < std::min(runs, 5); ++i)
        startedMs.push_back(readyWhenStartedMs());
    const Figures started = figures(startedMs);
    const Figures ready = figures(readyMs), heard = figures(heardMs), list = figures(listMs);
    std::printf("speech client start -> ready (ms), %d runs, espeak-ng's voices installed\n", runs);
    std::printf("  median %7.1f   worst %7.1f\n", ready.median, ready.worst);
    std::printf("start -> the first text received by the service (ms)\n");
    std::printf("  median %7.1f   worst %7.1f\n", heard.median, heard.worst);
    std::printf("start -> ready when the client starts the desktop's service itself (ms), %zu runs\n",
                startedMs.size());
    std::printf("  median %7.1f   worst %7.1f\n", started.median, started.worst);
    std::printf("the full voice list over the socket, never waited for by the game (ms)\n");
    std::printf("  median %7.1f   worst %7.1f\n", list.median, list.worst);
    return 0;
}
