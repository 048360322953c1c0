// How long one mouse move over a button of the title window takes: four
// button pictures read from the asset tree and one pointer change. A mouse
// delivers a few hundred moves a second, and each must leave time to paint.
// Wall time shows what the player waits; the thread's processor time leaves
// out the waits for other programs on a busy machine.

#include "app/WindowNames.h"
#include "menu/OneForm.h"
#include "toolkit/Controls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kMoves = 4000;

double threadMicros()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

struct Sample {
    double wall;
    double cpu;
};

Sample timeMoveOver(toolkit::ImageCell* button, bool paint)
{
    const QPointF at(button->width() / 2.0, button->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, button->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QElapsedTimer timer;
    const double cpuStart = threadMicros();
    timer.start();
    QCoreApplication::sendEvent(button, &move);
    if (paint)
        button->window()->repaint();
    return {double(timer.nsecsElapsed()) / 1e3, threadMicros() - cpuStart};
}

void report(const char* what, std::vector<double> micros)
{
    std::sort(micros.begin(), micros.end());
    std::printf("  %-6s median %7.1f µs, worst %8.1f µs\n", what, micros[micros.size() / 2], micros.back());
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    toolkit::FormSet forms;
    forms.define(windows::kOneForm, [] { return std::make_unique<OneForm>(); });
    auto& menu = forms.get<OneForm>(windows::kOneForm);
    menu.load();
    menu.show();
    // The first moves load the picture decoder; a player meets that once.
    for (int k = 0; k < 4; ++k)
        timeMoveOver(menu.image(QStringLiteral("i2"), k), true);

    for (bool paint : {false, true}) {
        std::vector<double> wall;
        std::vector<double> cpu;
        for (int i = 0; i < kMoves; ++i) {
            const Sample s = timeMoveOver(menu.image(QStringLiteral("i2"), i % 4), paint);
            wall.push_back(s.wall);
            cpu.push_back(s.cpu);
        }
        std::printf("%s, %d moves:\n", paint ? "move over a button, then paint the window" : "move over a button",
                    kMoves);
        report("wall", wall);
        report("cpu", cpu);
    }
    return 0;
}
