// From the "play" command to the song playing, on the private sound server:
// when the control says it plays, and when its position starts to move, that
// is when sound flows. A fresh control pays for its player at the first
// "open"; a control that played before reopens the song, as a further Yes
// in the task window does.
#include "media/SoundServer.h"
#include "media/WaveFixture.h"
#include "support/Figures.h"
#include "toolkit/sound/MediaControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using toolkit::MediaControl;

namespace {

constexpr int kGiveUpMs = 10000;

struct Run {
    double operationsMs = -1;  // the four calls of the success step together
    double playingMs = -1;
    double movingMs = -1;
};

double waitFor(const QElapsedTimer& clock, const std::function<bool()>& done)
{
    while (!done()) {
        if (clock.elapsed() > kGiveUpMs)
            return -1;
        QCoreApplication::processEvents();
        QThread::usleep(500);
    }
    return clock.nsecsElapsed() / 1e6;
}

Run startSong(MediaControl& control, const QString& song)
{
    Run run;
    QElapsedTimer clock;
    clock.start();
    control.setDeviceType(QStringLiteral("WaveAudio"));
    control.setFileName(song);
    control.setCommand(QStringLiteral("open"));
    QElapsedTimer fromPlay;
    fromPlay.start();
    control.setCommand(QStringLiteral("play"));
    run.operationsMs = clock.nsecsElapsed() / 1e6;
    run.playingMs = waitFor(fromPlay, [&] { return control.isPlaying(); });
    run.movingMs = waitFor(fromPlay, [&] { return control.isPlaying() && control.position() > 0; });
    return run;
}

void letItPlay(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    waitFor(clock, [&] { return clock.elapsed() >= milliseconds; });
}

void print(const char* name, const std::vector<Run>& runs)
{
    std::vector<double> operations, playing, moving;
    for (const Run& run : runs) {
        operations.push_back(run.operationsMs);
        playing.push_back(run.playingMs);
        moving.push_back(run.movingMs);
    }
    const Figures o = figures(operations), p = figures(playing), m = figures(moving);
    std::printf("%s\n", name);
    std::printf("  operations return        median %7.1f   worst %7.1f\n", o.median, o.worst);
    std::printf("  play to saying it plays  median %7.1f   worst %7.1f\n", p.median, p.worst);
    std::printf("  play to position moving  median %7.1f   worst %7.1f\n", m.median, m.worst);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    if (const QString problem = media_testing::soundServerProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "no sound server: %s\n", qPrintable(problem));
        return 1;
    }
    QTemporaryDir dir;
    const QString song = dir.filePath(QStringLiteral("song.wav"));
    if (!dir.isValid() || !media_testing::writeToneWave(song, 5000)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(song));
        return 1;
    }

    std::vector<Run> fresh, again;
    for (int i = 0; i < runs; ++i) {
        auto control = std::make_unique<MediaControl>();
        control->show();
        fresh.push_back(startSong(*control, song));
        letItPlay(300);
        again.push_back(startSong(*control, song));
        letItPlay(300);
    }
    std::printf("from \"play\" to the song playing, %d runs each (ms); the first fresh run starts the sound system\n",
                runs);
    print("fresh control (first Yes)", fresh);
    print("control that played before (further Yes)", again);
    return 0;
}
