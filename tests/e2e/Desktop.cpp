#include "e2e/Desktop.h"

#include "support/TreeCopy.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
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
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

}  // namespace

Desktop::Desktop()
{
    for (int number = 70 + int(QCoreApplication::applicationPid() % 50); number < 400; ++number) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))
            || QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            continue;
        server_.setProgram(QStringLiteral("Xvfb"));
        server_.setArguments({QStringLiteral(":%1").arg(number), QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1280x1024x24"), QStringLiteral("-dpi"), QStringLiteral("96"),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                              // Without it the server starts over whenever its
                              // last client leaves, as every xdotool call does,
                              // and turns away a program connecting meanwhile.
                              QStringLiteral("-noreset")});
        server_.setProcessChannelMode(QProcess::MergedChannels);
        diesWithTheTest(server_);
        server_.start();
        if (!server_.waitForStarted(5000))
            return;
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired() && server_.state() == QProcess::Running && !QFileInfo::exists(socket))
            pause(20);
        if (server_.state() == QProcess::Running && QFileInfo::exists(socket)) {
            display_ = QStringLiteral(":%1").arg(number);
            return;
        }
        server_.kill();
        server_.waitForFinished(2000);
    }
}

Desktop::~Desktop()
{
    if (program_.state() != QProcess::NotRunning) {
        program_.kill();
        program_.waitForFinished(3000);
    }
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

void Desktop::launch(const QString& program, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    program_.setProcessEnvironment(env);
    program_.setProgram(program);
    program_.setArguments(arguments);
    diesWithTheTest(program_);
    program_.start();
    program_.waitForStarted(5000);
}

QByteArray Desktop::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
    }
    return process.readAllStandardOutput();
}

void Desktop::xdotool(const QStringList& arguments)
{
    run(QStringLiteral("xdotool"), arguments);
}

quint64 Desktop::waitForWindow(const QString& title, int timeoutMs)
{
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    QDeadlineTimer deadline(timeoutMs);
    do {
        const QByteArray found
            = run(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern});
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

void Desktop::moveMouse(QPoint at)
{
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

void Desktop::press(int button)
{
    xdotool({QStringLiteral("mousedown"), QString::number(button)});
}

void Desktop::release(int button)
{
    xdotool({QStringLiteral("mouseup"), QString::number(button)});
}

void Desktop::click(QPoint at, int button)
{
    moveMouse(at);
    pause(60);
    press(button);
    pause(60);
    release(button);
    pause(60);
}

void Desktop::drag(QPoint from, QPoint to)
{
    moveMouse(from);
    pause(80);
    press(1);
    pause(150);
    constexpr int steps = 10;
    for (int i = 1; i <= steps; ++i) {
        moveMouse(from + (to - from) * i / steps);
        pause(40);
    }
    moveMouse(to + QPoint(1, 1));
    pause(80);
    moveMouse(to);
    pause(150);
    release(1);
    pause(250);
}

void Desktop::key(const QString& keysym)
{
    xdotool({QStringLiteral("key"), keysym});
}

void Desktop::closeWindow(quint64 window)
{
    run(QStringLiteral(ZERNITA_XCLOSE), {QString::number(window)});
}

QImage Desktop::screenshot()
{
    const QByteArray png
        = run(QStringLiteral("import"), {QStringLiteral("-display"), display_, QStringLiteral("-window"),
                                         QStringLiteral("root"), QStringLiteral("png:-")});
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

bool Desktop::waitForExit(int timeoutMs, int* exitCode)
{
    if (program_.state() != QProcess::NotRunning && !program_.waitForFinished(timeoutMs))
        return false;
    stderr_ += program_.readAllStandardError();
    *exitCode = program_.exitCode();
    return program_.exitStatus() == QProcess::NormalExit;
}

QByteArray Desktop::standardError()
{
    stderr_ += program_.readAllStandardError();
    return stderr_;
}

bool Desktop::dismissErrorBox(int timeoutMs, QString* said)
{
    const quint64 box = waitForWindow(QStringLiteral("Зернита — ошибка"), timeoutMs);
    if (!box) {
        *said = QStringLiteral("no error message on the screen; ") + QString::fromLocal8Bit(describe());
        return false;
    }
    moveMouse(geometry(box).center());
    key(QStringLiteral("Return"));
    int status = 0;
    const bool ended = waitForExit(5000, &status);
    *said = QString::fromLocal8Bit(standardError());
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

GameCopy::GameCopy(const QString& folderName) : folder_(dir_.path() + QLatin1Char('/') + folderName)
{
    QDir().mkpath(folder_);
    QFile::copy(Desktop::gameExecutable(), executable());
    QFile::setPermissions(executable(), QFile::permissions(Desktop::gameExecutable()));
    copyAssetFolders(
        QStringLiteral(ZERNITA_BIN_DIR), folder_,
        {QStringLiteral("cursor"), QStringLiteral("ideaimg"), QStringLiteral("imagin"), QStringLiteral("kroko")});
}
