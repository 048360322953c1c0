// Start-up of the game against a bare Qt program: the time from launching the
// executable to its window being mapped on a private X server, seen through
// the MapNotify event itself, and the resident memory once it sits idle.
#include "e2e/Desktop.h"
#include "support/Figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <X11/Xlib.h>
#include <sys/select.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Run {
    double mapMs = -1;
    double residentMb = -1;
};

bool waitForMap(Display* display, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                return true;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(display), &fds);
        timeval wait{0, 5000};
        select(ConnectionNumber(display) + 1, &fds, nullptr, nullptr, &wait);
    }
    return false;
}

double residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

Run measure(const QString& display, const QString& program)
{
    Run run;
    Display* x = XOpenDisplay(display.toLocal8Bit().constData());
    if (!x)
        return run;
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    XSync(x, False);

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    if (waitForMap(x, 10000))
        run.mapMs = clock.nsecsElapsed() / 1e6;
    QThread::msleep(1000);
    run.residentMb = residentMb(process.processId());
    process.kill();
    process.waitForFinished(3000);
    XCloseDisplay(x);
    return run;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    Desktop desktop;
    if (!desktop.isReady()) {
        std::fprintf(stderr, "no X server could be started (is Xvfb installed?)\n");
        return 1;
    }
    const QString game = Desktop::gameExecutable();
    const QString bare = QStringLiteral(ZERNITA_BARE_WINDOW);

    std::vector<double> gameMap, gameMem, bareMap, bareMem;
    measure(desktop.display(), bare);  // warm the disk cache for both
    measure(desktop.display(), game);
    for (int i = 0; i < runs; ++i) {
        for (auto [program, map, mem] : {std::tuple{bare, &bareMap, &bareMem}, std::tuple{game, &gameMap, &gameMem}}) {
            const Run run = measure(desktop.display(), program);
            if (run.mapMs < 0) {
                std::fprintf(stderr, "%s never mapped a window\n", qPrintable(program));
                return 1;
            }
            map->push_back(run.mapMs);
            mem->push_back(run.residentMb);
        }
    }
    const Figures gm = figures(gameMap), bm = figures(bareMap), gr = figures(gameMem), br = figures(bareMem);
    std::printf("start-up to the window mapped, %d runs each (ms)\n", runs);
    std::printf("  bare Qt window   median %7.1f   worst %7.1f\n", bm.median, bm.worst);
    std::printf("  zernita menu     median %7.1f   worst %7.1f\n", gm.median, gm.worst);
    std::printf("  ratio            median %7.2f   (target at most 1.30)\n", gm.median / bm.median);
    std::printf("resident memory at idle (MB)\n");
    std::printf("  bare Qt window   median %7.1f\n", br.median);
    std::printf("  zernita menu     median %7.1f\n", gr.median);
    std::printf("  difference       median %7.1f   (target at most 15 MB)   ratio %.2f\n", gr.median - br.median,
                gr.median / br.median);
    return 0;
}
