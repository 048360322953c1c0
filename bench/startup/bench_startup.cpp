// Start-up of the game, as built and as unpacked from its Debian package,
// against a bare Qt program: the time from launching the executable to its
// window being mapped on a private full-HD X server, seen through
// the MapNotify event itself, and the resident memory once it sits idle. The
// game is timed with a speech service that answers and with none, full
// screen, and in classroom mode: from the option, from a school's locked
// settings file, and straight on a picture.
//
//   bench_startup [runs] [another build's zernita, to compare with]
//   dbus-run-session -- bench_startup ...   as on a desktop, with a session bus
//
// Without a session bus, a window with child widgets (the game's, not the
// bare one's) has Qt's accessibility bridge try to start one before the
// window is mapped; a desktop always has one, so measure both ways.
#include "assets/AssetPaths.h"
#include "assets/TreeLayout.h"
#include "e2e/Desktop.h"
#include "package/UnpackedPackage.h"
#include "support/Figures.h"
#include "voice/SpeechRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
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

Run measure(const QString& display, const QString& program, const QString& speech, const QStringList& arguments,
            const QString& school)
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
    env.insert(QStringLiteral("SPEECHD_ADDRESS"), speech);
    // This machine's settings must not choose for the runs.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/nonexistent/zernita-bench"));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"),
               school.isEmpty() ? QStringLiteral("/nonexistent/zernita-bench") : school);
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (waitForMap(x, 10000))
        run.mapMs = clock.nsecsElapsed() / 1e6;
    QThread::msleep(1000);
    run.residentMb = residentMb(process.processId());
    process.kill();
    process.waitForFinished(3000);
    XCloseDisplay(x);
    return run;
}

// The look-up of one file in the installed layout at its slowest: a user's
// folder exists but lacks the file, and nothing lies beside the executable.
double lookupMicros(const QString& game)
{
    QTemporaryDir user;
    const QString app = QFileInfo(game).canonicalPath();
    const QStringList folders = assets::searchFolders(app, user.path());
    constexpr int kLookups = 2000;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kLookups; ++i)
        assets::locate(folders, QStringLiteral("\\ideaimg\\z11.jpg"));
    return clock.nsecsElapsed() / 1e3 / kLookups;
}

struct Program {
    Program(const char* label, const QString& path, const QString& speech, const QStringList& arguments = {},
            const QString& school = {})
        : label(label),
          path(path),
          speech(speech),
          arguments(arguments),
          school(school)
    {}
    const char* label;
    QString path;
    QString speech;  // where the game finds its speech service
    QStringList arguments;
    QString school;  // a folder of $XDG_CONFIG_DIRS, or none
    std::vector<double> map, mem;
};

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    Desktop desktop(QSize(1920, 1080));
    if (!desktop.isReady()) {
        std::fprintf(stderr, "no X server could be started (is Xvfb installed?)\n");
        return 1;
    }
    // The game with a speech service that answers, and with none at all.
    const SpeechRecorder service;
    if (service.address().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(service.problem()));
        return 1;
    }
    const QString noService = QStringLiteral("unix_socket:/nonexistent/speechd.sock");
    // A school's file that locks classroom mode, as the package's example does.
    QTemporaryDir school;
    QDir(school.path()).mkpath(QStringLiteral("zernita"));
    QFile locked(school.filePath(QStringLiteral("zernita/zernita.conf")));
    if (!locked.open(QIODevice::WriteOnly)
        || locked.write("[General]\nkiosk[$i]=true\nfullScreen[$i]=true\nvoice=true\n") < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(locked.fileName()));
        return 1;
    }
    locked.close();
    const UnpackedPackage package;
    const QString packaged = package.isReady() ? package.game() : QString();
    // The bare window shows one of the menu's own pictures.
    const QString menuPicture = QFileInfo(Desktop::gameExecutable())
                                    .dir()
                                    .filePath(layout::kIdeaFolder.toString() + QStringLiteral("/11.jpg"));
    std::vector<Program> programs
        = {{"bare Qt window", QStringLiteral(ZERNITA_BARE_WINDOW), noService, {menuPicture}},
           {"zernita menu", Desktop::gameExecutable(), noService},
           {"  with speech", Desktop::gameExecutable(), service.address()},
           {"  full screen", Desktop::gameExecutable(), noService, {QStringLiteral("--full-screen")}},
           {"  classroom", Desktop::gameExecutable(), noService, {QStringLiteral("--kiosk")}},
           {"  school's lock", Desktop::gameExecutable(), noService, {}, school.path()},
           {"  on a picture",
            Desktop::gameExecutable(),
            noService,
            {QStringLiteral("--kiosk"), QStringLiteral("--picture"), QStringLiteral("1")}}};
    if (packaged.isEmpty())
        std::printf("%s: the installed game is not measured\n", qPrintable(package.problem()));
    else
        programs.push_back({"from the package", packaged, noService});
    // Another build of the game, to see what a change costs: an older one.
    if (argc > 2)
        programs.push_back({"the other build", QString::fromLocal8Bit(argv[2]), noService});

    for (const Program& program : programs)
        measure(desktop.display(), program.path, program.speech, program.arguments,
                program.school);  // warm the disk cache for each
    for (int i = 0; i < runs; ++i) {
        for (Program& program : programs) {
            const Run run = measure(desktop.display(), program.path, program.speech, program.arguments, program.school);
            if (run.mapMs < 0) {
                std::fprintf(stderr, "%s never mapped a window\n", qPrintable(program.path));
                return 1;
            }
            program.map.push_back(run.mapMs);
            program.mem.push_back(run.residentMb);
        }
    }
    const Figures bm = figures(programs[0].map), br = figures(programs[0].mem);
    std::printf("start-up to the window mapped, %d runs each (ms)\n", runs);
    for (const Program& program : programs) {
        const Figures f = figures(program.map);
        std::printf("  %-16s median %7.1f   worst %7.1f   ratio to bare %.2f\n", program.label, f.median, f.worst,
                    f.median / bm.median);
    }
    std::printf("  (target for the game: ratio at most 1.15)\n");
    std::printf("resident memory at idle (MB)\n");
    for (const Program& program : programs) {
        const Figures f = figures(program.mem);
        std::printf("  %-16s median %7.1f   difference to bare %5.1f\n", program.label, f.median, f.median - br.median);
    }
    std::printf("  (target for the game: at most 15 MB more than bare)\n");
    if (!packaged.isEmpty())
        std::printf("asset look-up in the installed layout, file only in share/zernita: %.1f us per file\n",
                    lookupMicros(packaged));
    return 0;
}
