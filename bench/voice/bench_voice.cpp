// How soon the speech service hears the game: from the click that opens the
// picture puzzle's question box to Speech Dispatcher receiving the question,
// and from F1 on the box to it receiving the question again. The service is
// the tests' own recorder, so the figures leave out the voice's synthesis.
#include "e2e/Desktop.h"
#include "support/Figures.h"
#include "voice/SpeechRecorder.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Matched as a substring of each utterance, so a longer utterance that contains the question also
// counts as hearing it.
const QString kQuestion = QStringLiteral("Хотите собрать эту картинку ещё один раз");

// Wall-clock nanoseconds since the epoch. The latency figures subtract this from the recorder's
// receivedNs, which is meaningful only when both count from the same epoch.
qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// When the recorder received its n-th utterance holding text, or 0.
qint64 receivedAt(SpeechRecorder& speech, const QString& text, int n)
{
    // First waits until the whole transcript holds at least n copies of text. It then walks the
    // utterances in order to find which one made the n-th copy. For example, with n = 2 and
    // utterances question, other, question, it returns the third utterance's time.
    if (!speech.waitFor([&](const QString& t) { return t.count(text) >= n; }))
        return 0;
    int seen = 0;
    for (const SpeechRecorder::Utterance& u : speech.said())
        if (u.text.contains(text) && ++seen == n)
            return u.receivedNs;
    return 0;
}

// Collects millisecond figures from every run, so the statistics cover all runs together.
struct Session {
    std::vector<double> boxMs;
    std::vector<double> repeatMs;
};

// Starts a fresh game, plays through to the question, and records one click figure and one figure
// per F1 press. Any failed step returns false, and figures already pushed in this run stay in the
// session.
bool playOnce(SpeechRecorder& speech, int repeats, Session& session)
{
    // A new empty config folder for each run, passed through XDG_CONFIG_HOME, so no run starts
    // from settings saved by an earlier one.
    QTemporaryDir config;
    Desktop desktop;
    desktop.setEnvironment(QStringLiteral("SPEECHD_ADDRESS"), speech.address());
    desktop.setEnvironment(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    if (!desktop.isReady() || !desktop.launch())
        return false;
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"));
    if (!menu || !desktop.click(desktop.geometry(menu).topLeft() + QPoint(311, 306)))
        return false;
    const quint64 puzzle = desktop.waitForWindow(QStringLiteral("Выбери картинку"));
    if (!puzzle)
        return false;
    const QPoint origin = desktop.geometry(puzzle).topLeft();
    if (!desktop.click(origin + QPoint(115, 155)) || !desktop.waitForWindow(QStringLiteral("Собери картинку")))
        return false;
    // The recorder keeps its transcript across runs, so the target counts are relative to what is
    // already there. For example, after one run with four presses, before is 5, the click waits
    // for the 6th copy, and F1 number k waits for copy 6 + k.
    const int before = int(speech.transcript().count(kQuestion));
    // Taken before the click, so the click's own delivery is part of the figure.
    const qint64 clicked = nowNs();
    if (!desktop.click(origin + QPoint(716, 104)))
        return false;
    const qint64 heard = receivedAt(speech, kQuestion, before + 1);
    if (!heard)
        return false;
    session.boxMs.push_back((heard - clicked) / 1e6);
    // F1 is delivered to the focused window, so that window must have focus before any press.
    const quint64 box = desktop.waitForWindow(QStringLiteral("Зернита"));
    if (!box || !desktop.focus(box))
        return false;
    for (int k = 1; k <= repeats; ++k) {
        const qint64 pressed = nowNs();
        if (!desktop.key(QStringLiteral("F1")))
            return false;
        const qint64 again = receivedAt(speech, kQuestion, before + 1 + k);
        if (!again)
            return false;
        session.repeatMs.push_back((again - pressed) / 1e6);
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // A non-numeric or non-positive argument gives 1 run; with no argument there are 5 runs.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    SpeechRecorder speech;
    // An empty address means the recorder could not start; its problem text explains why.
    if (speech.address().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(speech.problem()));
        return 1;
    }
    Session session;
    for (int i = 0; i < runs; ++i) {
        // Four presses per run, so the F1 figures number four times the runs. The first failed run
        // ends the benchmark and shows the transcript.
        if (!playOnce(speech, 4, session)) {
            std::fprintf(stderr, "run %d did not reach the question; said: %s\n", i + 1,
                         qPrintable(speech.transcript()));
            return 1;
        }
    }
    const Figures box = figures(session.boxMs), repeat = figures(session.repeatMs);
    std::printf("click that opens the question box -> speech service has the question (ms), %zu runs\n",
                session.boxMs.size());
    std::printf("  median %7.1f   worst %7.1f\n", box.median, box.worst);
    std::printf("F1 on the box -> speech service has the question again (ms), %zu presses\n", session.repeatMs.size());
    std::printf("  median %7.1f   worst %7.1f\n", repeat.median, repeat.worst);
    return 0;
}
