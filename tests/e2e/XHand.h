#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

// Xlib's macros (Bool, Status …) break Qt's headers: its types stay in the
// source file.
struct _XDisplay;

// A hand on an X display, in the test's own process: the XTest extension's
// pointer and keys, the window manager's close request and its ping, and the
// client windows the window manager lists. Much quicker than a program per
// step, so that a monkey can send thousands of events in a minute or two.
class XHand {
public:
    using Window = unsigned long;
    struct ClientWindow {
        Window id = 0;
        QRect area;  // the client area on the screen
        QString title;
        bool active = false;
    };

    explicit XHand(const QString& display);
    ~XHand();
    XHand(const XHand&) = delete;
    XHand& operator=(const XHand&) = delete;

    // Empty when the display opened and the XTest extension is there.
    const QString& problem() const { return problem_; }

    // Whether a window manager has taken the display (_NET_SUPPORTING_WM_CHECK).
    bool hasWindowManager();

    // The viewable client windows of a process, from the bottom of the
    // window manager's stack to its top.
    std::vector<ClientWindow> windowsOf(qint64 pid);

    void move(QPoint at);
    void button(int button, bool down);
    // A key by its keysym name ("Left", "F11", "m"), with Alt held if asked.
    bool key(const QString& keysym, bool withAlt = false);
    // The title bar's close box: WM_DELETE_WINDOW.
    void askToClose(Window window);
    // The window manager's ping, answered by a program only while its event
    // loop turns. A window that is hidden or gone meanwhile answers nothing,
    // and is told apart at once rather than at the timeout.
    enum class Ping { Answered, Gone, Silent };
    Ping ping(Window window, int timeoutMs);

private:
    unsigned long atom(const char* name) const;
    std::vector<Window> windowList(Window of, unsigned long property);
    void flush();

    _XDisplay* display_ = nullptr;
    void* xtest_ = nullptr;
    int (*fakeMotion_)(_XDisplay*, int, int, int, unsigned long) = nullptr;
    int (*fakeButton_)(_XDisplay*, unsigned, int, unsigned long) = nullptr;
    int (*fakeKey_)(_XDisplay*, unsigned, int, unsigned long) = nullptr;
    QString problem_;
};
