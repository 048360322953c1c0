#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// A private X server with the game on it, driven by a real pointer and
// keyboard (xdotool) and watched through screenshots, as a child would meet
// the program. Each Desktop starts its own Xvfb, which picks a free display
// itself, and stops it, and the program, when it goes away. Tests wait for
// what the screen shows, never for a time.
class Desktop {
public:
    explicit Desktop(QSize screen = QSize(1280, 1024));
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool isReady() const { return !display_.isEmpty(); }
    const QString& display() const { return display_; }

    // The game as built, beside its asset tree.
    static QString gameExecutable();

    // A variable for the programs this desktop launches from now on. By
    // default they find no speech service, so that the game stays silent and
    // starts none on the test machine, and no settings but the desktop's own,
    // empty at its start, so that the game opens as designed whatever this
    // machine's player or another test chose.
    void setEnvironment(const QString& name, const QString& value) { environment_.insert(name, value); }

    // Starts a program on this display (by default the game).
    [[nodiscard]] bool launch(const QString& program = gameExecutable(), const QStringList& arguments = {});
    QProcess& process() { return program_; }

    // A visible window with exactly this title, or 0 when none shows up in time.
    [[nodiscard]] quint64 waitForWindow(const QString& title, int timeoutMs = 10000);
    [[nodiscard]] bool waitForWindowGone(quint64 window, int timeoutMs = 5000);
    bool isWindowVisible(quint64 window);
    // The window's client area on the screen.
    QRect geometry(quint64 window);
    // Gives the window the keyboard and checks that it has it: a program may
    // hold the focus on one of its windows whatever the pointer does.
    [[nodiscard]] bool focus(quint64 window);

    // The input helpers are false when the input could not be sent.
    [[nodiscard]] bool moveMouse(QPoint at);
    [[nodiscard]] bool press(int button = 1);
    [[nodiscard]] bool release(int button = 1);
    [[nodiscard]] bool click(QPoint at, int button = 1);
    // A left-button drag with the pointer moving in steps, as a hand does.
    [[nodiscard]] bool drag(QPoint from, QPoint to);
    [[nodiscard]] bool key(const QString& keysym);
    // The close box of the window's title bar.
    [[nodiscard]] bool closeWindow(quint64 window);

    QImage screenshot();
    // The screen's pixel at a point, from a fresh screenshot.
    QRgb pixel(QPoint at) { return screenshot().pixel(at); }
    // What the area of the screen shows once `shows` holds for it and two
    // screenshots in a row agree, so that a repaint has been seen whole; a
    // null image when that does not happen in time. Every reference picture
    // of one step is cut from this one image.
    [[nodiscard]] QImage waitForScreen(const QRect& area, const std::function<bool(const QImage&)>& shows,
                                       int timeoutMs = 10000);

    // Waits for the program to end; false on a timeout, a crash or a report
    // of the address, leak or undefined-behaviour sanitizer, which it prints.
    [[nodiscard]] bool waitForExit(int timeoutMs, int* exitCode);
    QByteArray standardError();
    // What a sanitizer reported on the program's standard error, or nothing.
    // The sanitizers' build runs the end-to-end tests against its own game,
    // so a fault the screen does not show still fails the test: a report
    // not yet handed to a test fails it when the desktop goes away.
    QByteArray sanitizerReport();

    // The game's fatal error box: waits for it, answers it with Return as a
    // child would and waits for the game to end with a failure status. False
    // when any of that does not happen; *said is then what went wrong, and
    // otherwise what the game wrote on standard error.
    [[nodiscard]] bool dismissErrorBox(int timeoutMs, QString* said);

    // What is on the display and what the game said, for a test that did not
    // find what it waited for.
    QByteArray describe();

    // Runs a command on this display and returns what it printed; *ok tells
    // whether it ran and ended with status 0.
    QByteArray run(const QString& program, const QStringList& arguments, bool* ok = nullptr, int timeoutMs = 10000);

private:
    bool xdotool(const QStringList& arguments);

    QProcess server_;
    QProcess program_;
    QProcessEnvironment environment_;
    QString display_;
    QTemporaryDir settings_;
    QByteArray stderr_;
    bool reported_ = false;
};

// The report of an address, leak or undefined-behaviour sanitizer in what a
// program wrote on standard error, from its first line on; empty without one.
QByteArray sanitizerReportIn(const QByteArray& standardError);

// Whether a picture holds more than one colour, as a painted piece or button
// does and a window not yet painted does not.
bool hasDetail(const QImage& image);

// The game and its asset tree copied to a folder of their own, where one file
// can be broken without touching the build.
class GameCopy {
public:
    explicit GameCopy(const QString& folderName = QStringLiteral("game"));
    QString executable() const { return file(QStringLiteral("zernita")); }
    QString file(const QString& relative) const { return folder_ + QLatin1Char('/') + relative; }

private:
    QTemporaryDir dir_;
    QString folder_;
};
