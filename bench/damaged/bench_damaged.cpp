// What a damaged song or cursor file costs the game: each file is opened, as
// the game opens it, in a fresh process of its own, beside the undamaged one.
// Printed: the process's peak memory (resident), and the time from opening to
// the report (or, for a good file, to the song playing or the cursor made).
#include "files/CursorFile.h"
#include "support/DamagedFiles.h"
#include "support/Figures.h"
#include "toolkit/forms/FailureBox.h"
#include "toolkit/sound/MediaControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each case is opened in five fresh processes; times go to a median and a worst, and the memory
// shown is the highest peak of the five.
constexpr int kRuns = 5;
// Counted from the child's clock start, so after ten seconds the song wait ends whether or not the
// song plays.
constexpr int kGiveUpMs = 10000;

// The name is printed and also, with spaces turned to underscores, becomes the file's name in the
// scratch folder; write answers false when the file could not be made.
struct Case {
    const char* name;
    std::function<bool(const QString& path)> write;
};

// Reports the time to the report on standard output, then the program ends
// with status 1 as the game does.
QElapsedTimer clock;

// In the child, standard output is a pipe to the parent, so the flush sends the word and its
// milliseconds at once instead of leaving them in the buffer.
void printMs(const char* what)
{
    std::printf("%s %.2f\n", what, double(clock.nsecsElapsed()) / 1e6);
    std::fflush(stdout);
}

// The menu reads the hand cursor once for each of its four buttons.
int openCursor(const QString& path)
{
    for (int button = 0; button < 4; ++button)
        files::loadCursor(path).pixmap();
    printMs("ok");
    return 0;
}

// The task window's success step: the song is opened, then played.
int openSong(const QString& path)
{
    toolkit::MediaControl control;
    control.setDeviceType(QStringLiteral("WaveAudio"));
    control.setFileName(path);
    control.setCommand(QStringLiteral("open"));
    control.setCommand(QStringLiteral("play"));
    // The loop ends on a problem, on playing or at the give-up time; processEvents lets the
    // control's events arrive between the short sleeps.
    while (control.problem().isEmpty() && !control.isPlaying() && clock.elapsed() < kGiveUpMs) {
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    printMs(control.problem().isEmpty() ? "ok" : "report");
    return 0;
}

// The child's side, started as "self --open kind path": any kind other than "cursor" is opened as
// a song.
int runChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    files::setFailureReport([](const QString&) { printMs("report"); });
    // The clock starts after QApplication is built, so its start-up stays out of the time.
    clock.start();
    const QString path = QString::fromLocal8Bit(argv[3]);
    return std::strcmp(argv[2], "cursor") == 0 ? openCursor(path) : openSong(path);
}

struct Outcome {
    double ms = -1;
    long peakKb = -1;
    QByteArray said;
};

// Forks a child that runs this program again, reads its standard output to the end, then collects
// it with wait4, whose ru_maxrss is the child's peak resident memory in kilobytes.
Outcome runOnce(const char* self, const char* kind, const QString& path)
{
    int out[2];
    // Without a pipe the outcome keeps its markers: -1 ms, -1 KB and no word.
    if (::pipe(out) != 0)
        return {};
    const QByteArray file = path.toLocal8Bit();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        // Standard error goes to /dev/null so the child's warnings stay out of the table.
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDERR_FILENO);
        ::execl(self, self, "--open", kind, file.constData(), static_cast<char*>(nullptr));
        // Reached only if execl fails; _Exit leaves without running the parent's copied exit
        // handlers.
        std::_Exit(127);
    }
    ::close(out[1]);
    QByteArray said;
    char buffer[256];
    // The parent has already closed its write end, so read sees the end of the file once the
    // child's output closes.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    // "ok 12.34" gives 12.34 ms and the word "ok"; output of any other shape gives -1 ms.
    const QList<QByteArray> words = said.trimmed().split(' ');
    return {words.size() == 2 ? words[1].toDouble() : -1, usage.ru_maxrss, words.value(0)};
}

// The file is written once and reused by every run; the word shown is the one from the last run.
void measureCase(const char* self, const char* kind, const Case& c, const QString& folder)
{
    const QString path
        = folder + QLatin1Char('/') + QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_'));
    if (!c.write(path)) {
        std::printf("  %-34s could not be written\n", c.name);
        return;
    }
    std::vector<double> ms;
    long peakKb = 0;
    QByteArray said;
    for (int run = 0; run < kRuns; ++run) {
        const Outcome o = runOnce(self, kind, path);
        ms.push_back(o.ms);
        peakKb = std::max(peakKb, o.peakKb);
        said = o.said;
    }
    const Figures f = figures(ms);
    std::printf("  %-34s %-7s peak %7.1f MB, to the end median %8.2f ms, worst %8.2f ms\n", c.name, said.constData(),
                double(peakKb) / 1024, f.median, f.worst);
}

// A file that cannot be opened gives an empty array, so the intact case then writes an empty file.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char** argv)
{
    // The same program serves as the child when it is started with exactly three arguments after
    // its name.
    if (argc == 4 && std::strcmp(argv[1], "--open") == 0)
        return runChild(argc, argv);

    // Set before the application starts; the forked children inherit it through execl, so their
    // QApplication draws offscreen too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The cursor and the song are read from the asset tree beside the program.
    const QString tree = QCoreApplication::applicationDirPath();
    const QByteArray cursor = contentOf(tree + QStringLiteral("/cursor/h_point.cur"));
    const QByteArray song = contentOf(tree + QStringLiteral("/ideaimg/3405m.wav"));
    using namespace damaged;

    const std::vector<Case> cursors = {
        {"intact", [&](const QString& p) { return writeFile(p, cursor); }},
        {"cut in half", [&](const QString& p) { return writeFile(p, cursor.left(cursor.size() / 2)); }},
        {"PNG 2048 x 2048", [](const QString& p) { return writeFile(p, pngCursor(QSize(2048, 2048))); }},
        {"PNG 8000 x 4000", [](const QString& p) { return writeFile(p, pngCursor(QSize(8000, 4000))); }},
    };
    const std::vector<Case> songs = {
        {"intact", [&](const QString& p) { return writeFile(p, song); }},
        {"cut in half", [&](const QString& p) { return writeFile(p, song.left(song.size() / 2)); }},
        {"400 MB of junk after the magic",
         [](const QString& p) {
             // The 12-byte RIFF and WAVE header and 64 junk bytes begin a file that is grown to
             // 400 MiB.
             return writeHugeFile(p, QByteArray("RIFF\x10\x27\0\0WAVE", 12) + QByteArray(64, '\x9c'),
                                  400LL * 1024 * 1024);
         }},
        {"header claiming 150 MB of sound",
         [](const QString& p) { return writeHugeFile(p, waveHeader(150'000'000), 150'000'044); }},
        {"compressed",
         [](const QString& p) {
             return writeFile(p, silentWave(4000, {0x55, 2, 44100, 16}));
         }},
    };
    std::printf("Damaged files, %d fresh processes each (offscreen)\n", kRuns);
    std::printf("cursor, read for the menu's four buttons:\n");
    for (const Case& c : cursors)
        measureCase(argv[0], "cursor", c, dir.path());
    std::printf("song, opened and played:\n");
    for (const Case& c : songs)
        measureCase(argv[0], "song", c, dir.path());
    return 0;
}
