// From a key press to Orca's speech, with the real Orca listening as in
// e2e_orca: an announcement (a piece picked up, put back) beside a plain
// focus move to the next cell. The time is until the speech service was
// asked to say the words; the synthesis itself is not counted.
#include "keyboard/OrcaSession.h"
#include "support/Figures.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int kRuns = 20;

// Milliseconds from the key to the words, or −1 when they did not come.
double timeToSpeech(OrcaSession& orca, const QString& key, const QString& words)
{
    const qint64 pressed = OrcaSession::nowNs();
    const OrcaSession::Utterance heard = orca.typeAndHear({key}, words);
    return heard.ns ? double(heard.ns - pressed) / 1e6 : -1;
}

void print(const char* what, const std::vector<double>& ms)
{
    const Figures f = figures(ms);
    std::printf("%-44s median %7.1f ms   worst %7.1f ms   (%d runs)\n", what, f.median, f.worst, int(ms.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Desktop desktop;
    OrcaSession orca(desktop);
    if (!orca.start()) {
        std::fprintf(stderr, "the session did not start\n%s", orca.describe().constData());
        return 1;
    }
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"), 30000);
    if (!menu || !desktop.focus(menu) || !orca.waitFor(0, QStringLiteral("Зернита")).ns) {
        std::fprintf(stderr, "no menu heard\n%s", orca.describe().constData());
        return 1;
    }
    // To the board as e2e_orca goes, each key once the last one was heard.
    const std::pair<QStringList, QString> way[] = {
        {{"End"}, "Выход"},
        {{"Up"}, "Собрать картинку"},
        {{"Return"}, "Выбери картинку"},
        {{"Home", "Return"}, "Ряд 1, место 1"},
    };
    for (const auto& [keys, words] : way) {
        if (!orca.typeAndHear(keys, words).ns) {
            std::fprintf(stderr, "Orca did not say «%s»\n%s", qPrintable(words), orca.describe().constData());
            return 1;
        }
    }

    std::vector<double> announced, moved;
    for (int i = 0; i < kRuns; ++i) {
        announced.push_back(timeToSpeech(orca, QStringLiteral("space"), QStringLiteral("Взят кусочек")));
        announced.push_back(timeToSpeech(orca, QStringLiteral("Escape"), QStringLiteral("Кусочек возвращён")));
        moved.push_back(timeToSpeech(orca, QStringLiteral("Right"), QStringLiteral("Ряд 1, место 2")));
        moved.push_back(timeToSpeech(orca, QStringLiteral("Left"), QStringLiteral("Ряд 1, место 1")));
    }
    print("key to an announcement (pick up, put back)", announced);
    print("key to a focus move's cell name", moved);
    return 0;
}
