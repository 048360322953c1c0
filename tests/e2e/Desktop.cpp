/*
 * Runs a private Xvfb server and the game as child processes and drives them from a test. The
 * constructor starts the server and takes its display number; launch starts the game there with a
 * prepared environment, while run starts short helper commands (xdotool, xwininfo, import) on the
 * same display and returns what they print. The waiting methods poll every 30 ms until a deadline.
 * The game's standard error piles up in stderr_ and is searched for sanitizer reports, and
 * reported_ makes each report fail a test only once. GameCopy puts the executable and its asset
 * folders into a temporary folder of their own.
 */
#include "e2e/Desktop.h"

#include "assets/TreeLayout.h"
#include "support/TreeCopy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace {

void pause(int ms)
{
    QThread::msleep(ms);
}

// A test that crashes never runs its destructors: the X server and the game
// must then go with it rather than linger on the machine.
void diesWithTheTest(QProcess& process)
{
    // The modifier runs in the child between fork and exec, so the kernel sends SIGKILL to the
    // child when the test process that started it dies.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

}  // namespace

Desktop::Desktop(QSize screen)
{
    server_.setProgram(QStringLiteral("Xvfb"));
    // -displayfd: the server takes the first display it can lock and writes
    // its number once it accepts clients, so parallel runs never collide.
    server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                          QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"),
                          // Without it the server starts over whenever its
                          // last client leaves, as every xdotool call does,
                          // and turns away a program connecting meanwhile.
                          QStringLiteral("-noreset")});
    // Only standard error is dropped: standard output has to stay open, because -displayfd 1 makes
    // the server write its display number there.
    server_.setStandardErrorFile(QProcess::nullDevice());
    diesWithTheTest(server_);
    server_.start();
    // On a failed start display_ stays empty, so isReady() reports false.
    if (!server_.waitForStarted(5000))
        return;
    // Waits up to 20 s for one whole line, and stops early if the server exits before writing it.
    QDeadlineTimer deadline(20000);
    while (!server_.canReadLine() && server_.state() == QProcess::Running && !deadline.hasExpired())
        server_.waitForReadyRead(int(deadline.remainingTime()));
    bool isNumber = false;
    // A line such as "3\n" gives the display ":3"; a server that died or wrote no number leaves
    // display_ empty.
    const int number = server_.readLine().trimmed().toInt(&isNumber);
    if (isNumber && server_.state() == QProcess::Running)
        display_ = QStringLiteral(":%1").arg(number);
}

Desktop::~Desktop()
{
    // The game is stopped and waited for before its standard error is searched below, so what it
    // wrote before it ended can still be read.
    if (program_.state() != QProcess::NotRunning) {
        program_.kill();
        program_.waitForFinished(3000);
    }
    // reported_ is set when waitForExit has already printed this report, which keeps one report
    // from failing the test twice; qFail marks the current test as failed.
    if (const QByteArray report = sanitizerReport(); !report.isEmpty() && !reported_) {
        reported_ = true;
        QTest::qFail(("the game's sanitizer report:\n" + report).constData(), __FILE__, __LINE__);
    }
    // The server gets a polite signal first, and SIGKILL only if it has not ended after 3 s.
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(3000)) {
            server_.kill();
            server_.waitForFinished(3000);
        }
    }
}

QString Desktop::gameExecutable()
{
    return QStringLiteral(ZERNITA_BIN_DIR "/zernita");
}

bool Desktop::launch(const QString& program, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Removing it means a scale factor set on the machine that runs the tests cannot change the
    // size of the game's windows.
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    env.insert(QStringLiteral("SPEECHD_ADDRESS"), QStringLiteral("unix_socket:/nonexistent/zernita-test/speechd.sock"));
    // Settings folders of this desktop's own, empty at its start: what a run
    // chose (a size, the voice, F11) stays out of the next test's, and no
    // folder outside a temporary one is ever written, even by root.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), settings_.filePath(QStringLiteral("player")));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), settings_.filePath(QStringLiteral("school")));
    // For a game built with the sanitizers (ignored by any other program):
    // libxkbcommon-x11 passes strndup() key names that end at their length,
    // not at a NUL, as strndup allows, which the strict string checks take
    // for an overflow; and the runtime's __tls_get_addr hook (GCC 13 and
    // older) misreads some thread-local blocks, so that the leak checker's
    // tracer dies at the program's exit (scripts/sanitize.sh says more).
    const QString sanitizer = env.value(QStringLiteral("ASAN_OPTIONS"));
    // Any options already set are kept, with a colon before the new ones: "detect_leaks=1" becomes
    // "detect_leaks=1:strict_string_checks=0:intercept_tls_get_addr=0".
    env.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer + (sanitizer.isEmpty() ? QString() : QStringLiteral(":"))
                                                   + QStringLiteral("strict_string_checks=0:intercept_tls_get_addr=0"));
    // Inserted last, so a variable given to setEnvironment overrides any value set above, DISPLAY
    // included.
    env.insert(environment_);
    program_.setProcessEnvironment(env);
    program_.setProgram(program);
    program_.setArguments(arguments);
    diesWithTheTest(program_);
    program_.start();
    return program_.waitForStarted(5000);
}

QByteArray Desktop::run(const QString& program, const QStringList& arguments, bool* ok, int timeoutMs)
{
    // A helper gets only the machine's environment plus DISPLAY, none of the game's own settings.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    // After a timeout the command is killed and *ok is false, but whatever it printed before that
    // is still returned.
    if (!finished) {
        process.kill();
        process.waitForFinished(1000);
    }
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return process.readAllStandardOutput();
}

bool Desktop::xdotool(const QStringList& arguments)
{
    bool ok = false;
    run(QStringLiteral("xdotool"), arguments, &ok);
    return ok;
}

quint64 Desktop::waitForWindow(const QString& title, int timeoutMs)
{
    // The anchors and the escaping make the title match whole and literally, so "Зернита" does not
    // also find "Зернита — ошибка".
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    QDeadlineTimer deadline(timeoutMs);
    do {
        const QByteArray found
            = run(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern});
        // xdotool prints one id per line. Empty output splits into a single empty entry, which
        // means no match yet; with several matches the last one printed is taken.
        const QList<QByteArray> ids = found.trimmed().split('\n');
        if (!ids.first().isEmpty())
            return ids.last().toULongLong();
        pause(30);
    } while (!deadline.hasExpired());
    return 0;
}

bool Desktop::isWindowVisible(quint64 window)
{
    const QByteArray info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    // xwininfo prints "Map State: IsViewable" only for a mapped window. For a window that no
    // longer exists it prints nothing to standard output, so that window also counts as gone.
    return info.contains("IsViewable");
}

bool Desktop::waitForWindowGone(quint64 window, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    do {
        if (!isWindowVisible(window))
            return true;
        pause(30);
    } while (!deadline.hasExpired());
    return false;
}

QRect Desktop::geometry(quint64 window)
{
    const QByteArray shell = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                             QStringLiteral("--shell"), QString::number(window)});
    QRect rect;
    // The lines read "X=100", "WIDTH=640" and so on, and any other key is ignored. moveLeft and
    // moveTop keep the size while setWidth and setHeight keep the corner, so the lines may come in
    // any order: X=100 Y=50 WIDTH=640 HEIGHT=480 gives 640×480 at (100,50).
    for (const QByteArray& line : shell.split('\n')) {
        const int eq = line.indexOf('=');
        const QByteArray key = line.left(eq);
        const int value = line.mid(eq + 1).toInt();
        if (key == "X")
            rect.moveLeft(value);
        else if (key == "Y")
            rect.moveTop(value);
        else if (key == "WIDTH")
            rect.setWidth(value);
        else if (key == "HEIGHT")
            rect.setHeight(value);
    }
    return rect;
}

bool Desktop::focus(quint64 window)
{
    const QString id = QString::number(window);
    if (!xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}))
        return false;
    // getwindowfocus prints the focused window's decimal id, which is compared with the id that
    // was asked for.
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed() == id.toLatin1();
}

bool Desktop::moveMouse(QPoint at)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

bool Desktop::press(int button)
{
    return xdotool({QStringLiteral("mousedown"), QString::number(button)});
}

bool Desktop::release(int button)
{
    return xdotool({QStringLiteral("mouseup"), QString::number(button)});
}

// The pauses pace the input as a hand would; what the program does with it
// is waited for on the screen.
bool Desktop::click(QPoint at, int button)
{
    if (!moveMouse(at))
        return false;
    pause(60);
    if (!press(button))
        return false;
    pause(60);
    const bool released = release(button);
    pause(60);
    return released;
}

bool Desktop::drag(QPoint from, QPoint to)
{
    if (!moveMouse(from))
        return false;
    pause(80);
    if (!press(1))
        return false;
    pause(150);
    constexpr int steps = 10;
    // Each step moves (to − from)·i/10 from the start, rounded by QPoint: from (0,0) to (100,50),
    // step 3 reaches (30,15) and step 10 lands exactly on `to`.
    for (int i = 1; i <= steps; ++i) {
        if (!moveMouse(from + (to - from) * i / steps))
            return false;
        pause(40);
    }
    // The last step already reached `to`, so going one pixel away and back makes the pointer
    // arrive at the target once more before the button is let go.
    if (!moveMouse(to + QPoint(1, 1)))
        return false;
    pause(80);
    if (!moveMouse(to))
        return false;
    pause(150);
    return release(1);
}

bool Desktop::key(const QString& keysym)
{
    return xdotool({QStringLiteral("key"), keysym});
}

bool Desktop::closeWindow(quint64 window)
{
    bool ok = false;
    // True only when the helper ends with status 0.
    run(QStringLiteral(ZERNITA_XCLOSE), {QString::number(window)}, &ok);
    return ok;
}

QImage Desktop::screenshot()
{
    const QByteArray png
        = run(QStringLiteral("import"), {QStringLiteral("-display"), display_, QStringLiteral("-window"),
                                         QStringLiteral("root"), QStringLiteral("png:-")});
    // "png:-" makes import write the picture to standard output. If the capture fails, the empty
    // data gives a null image. Converting to RGB32 gives every capture one pixel format, so images
    // compare pixel by pixel.
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

QImage Desktop::waitForScreen(const QRect& area, const std::function<bool(const QImage&)>& shows, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QImage last;
    do {
        const QImage now = screenshot().copy(area);
        // A capture must equal the one before it, so even an instant match costs two screenshots.
        // The first pass never returns, because last starts out null.
        if (!now.isNull() && now == last && shows(now))
            return now;
        last = now;
        pause(30);
    } while (!deadline.hasExpired());
    return {};
}

bool Desktop::waitForExit(int timeoutMs, int* exitCode)
{
    // A program that has already ended is not waited for.
    if (program_.state() != QProcess::NotRunning && !program_.waitForFinished(timeoutMs))
        return false;
    stderr_ += program_.readAllStandardError();
    *exitCode = program_.exitCode();
    // A report makes the result false even after a normal exit with status 0.
    if (const QByteArray report = sanitizerReport(); !report.isEmpty()) {
        if (!reported_)
            qWarning("the game's sanitizer report:\n%s", report.constData());
        reported_ = true;
        return false;
    }
    return program_.exitStatus() == QProcess::NormalExit;
}

QByteArray Desktop::standardError()
{
    stderr_ += program_.readAllStandardError();
    return stderr_;
}

QByteArray Desktop::sanitizerReport()
{
    return sanitizerReportIn(standardError());
}

QByteArray sanitizerReportIn(const QByteArray& standardError)
{
    // AddressSanitizer and LeakSanitizer open with "==pid==ERROR: ...",
    // UndefinedBehaviorSanitizer with "file:line:column: runtime error: ...".
    static const QRegularExpression start(QStringLiteral("^(==\\d+==ERROR: \\w+Sanitizer|.*: runtime error: )"),
                                          QRegularExpression::MultilineOption);
    // MultilineOption lets ^ match at the start of any line. The report is everything from the
    // first matching line to the end.
    const QString text = QString::fromLocal8Bit(standardError);
    const QRegularExpressionMatch match = start.match(text);
    if (!match.hasMatch())
        return {};
    return text.mid(match.capturedStart()).toLocal8Bit();
}

bool Desktop::dismissErrorBox(int timeoutMs, QString* said)
{
    const quint64 box = waitForWindow(QStringLiteral("Зернита — ошибка"), timeoutMs);
    if (!box) {
        *said = QStringLiteral("no error message on the screen; ") + QString::fromLocal8Bit(describe());
        return false;
    }
    if (!focus(box) || !key(QStringLiteral("Return"))) {
        *said = QStringLiteral("the error message did not take the keyboard; ") + QString::fromLocal8Bit(describe());
        return false;
    }
    int status = 0;
    // waitForExit may print a sanitizer report here and return false, which then fails this
    // method.
    const bool ended = waitForExit(5000, &status);
    *said = QString::fromLocal8Bit(standardError());
    // A fatal error must end the game with a non-zero status, so an exit with status 0 counts as
    // failure too.
    if (!ended || status == 0) {
        said->prepend(ended ? QStringLiteral("the program ended with status 0; ")
                            : QStringLiteral("the program crashed or did not end; "));
        return false;
    }
    return true;
}

QByteArray Desktop::describe()
{
    QByteArray text = "display " + display_.toLatin1() + ", the game is "
                      + (program_.state() == QProcess::Running ? "running" : "not running") + "; windows:";
    const QByteArray ids
        = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral(".")});
    for (const QByteArray& id : ids.trimmed().split('\n')) {
        if (!id.isEmpty())
            text += " «"
                    + run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::fromLatin1(id)})
                          .trimmed()
                    + "»";
    }
    return text + "; it said: " + standardError();
}

bool hasDetail(const QImage& image)
{
    if (image.isNull())
        return false;
    // Every pixel is compared with the top-left one, stopping at the first difference; a picture
    // in one colour, a 1×1 one included, gives false.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

GameCopy::GameCopy(const QString& folderName) : folder_(dir_.path() + QLatin1Char('/') + folderName)
{
    // A failed step records a test failure, and the constructor goes on anyway. The source's
    // permissions are copied so the copy can still be run.
    if (!QDir().mkpath(folder_) || !QFile::copy(Desktop::gameExecutable(), executable())
        || !QFile::setPermissions(executable(), QFile::permissions(Desktop::gameExecutable())))
        QTest::qFail(qPrintable(QStringLiteral("cannot copy the game into %1").arg(folder_)), __FILE__, __LINE__);
    QStringList folders;
    for (QStringView folder : layout::kTopFolders)
        folders.append(folder.toString());
    // The folders named in layout::kTopFolders are copied from the build folder into the copy's
    // folder.
    copyAssetFolders(QStringLiteral(ZERNITA_BIN_DIR), folder_, folders);
}
