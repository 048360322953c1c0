/*
 * Drives an X display from inside the test process by opening a connection, loading XTest's
 * fake-input functions at run time, and reading the window-id and text properties the window
 * manager keeps on the root and client windows. The constructor records the first failure in
 * problem_. The input methods call the loaded pointers without checking them, so they need
 * problem() to be empty. windowsOf filters the manager's stacking list by owning process and
 * viewability. ping sends the manager's ping and relies on the root-window selection made at
 * construction to see the reply.
 */
#include "e2e/XHand.h"

#include <QDeadlineTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>
#include <poll.h>

namespace {

// A window may go between the moment it is listed and the moment it is
// asked something: Xlib's default handler would end the test for that.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

XHand::XHand(const QString& display)
{
    // Installed before the connection opens, so a failing query on a vanished window returns a
    // failure status instead of ending the process.
    XSetErrorHandler(ignoreErrors);
    display_ = XOpenDisplay(display.toLocal8Bit().constData());
    if (!display_) {
        problem_ = QStringLiteral("cannot open the display %1").arg(display);
        return;
    }
    // The extension's library comes with xdotool; its headers need not be
    // installed for four functions.
    xtest_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (xtest_) {
        fakeMotion_ = reinterpret_cast<decltype(fakeMotion_)>(dlsym(xtest_, "XTestFakeMotionEvent"));
        fakeButton_ = reinterpret_cast<decltype(fakeButton_)>(dlsym(xtest_, "XTestFakeButtonEvent"));
        fakeKey_ = reinterpret_cast<decltype(fakeKey_)>(dlsym(xtest_, "XTestFakeKeyEvent"));
    }
    int opcode = 0, event = 0, error = 0;
    // The library message takes precedence over the missing-extension one; problem_ stays empty
    // only when all three symbols resolved and the server reports XTEST.
    if (!fakeMotion_ || !fakeButton_ || !fakeKey_)
        problem_ = QStringLiteral("libXtst.so.6 is missing (xdotool brings it)");
    else if (!XQueryExtension(display_, "XTEST", &opcode, &event, &error))
        problem_ = QStringLiteral("the X server has no XTEST extension");
    // Qt answers a ping to the root window, to those who select its
    // structure's events (or redirect its children's, as the manager does).
    XSelectInput(display_, DefaultRootWindow(display_), StructureNotifyMask);
}

unsigned long XHand::atom(const char* name) const
{
    return XInternAtom(display_, name, False);
}

void XHand::flush()
{
    XFlush(display_);
}

XHand::~XHand()
{
    if (display_)
        XCloseDisplay(display_);
    if (xtest_)
        dlclose(xtest_);
}

std::vector<XHand::Window> XHand::windowList(Window of, unsigned long property)
{
    std::vector<Window> windows;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is in 32-bit units, so at most 4096 ids are read. Xlib hands format-32 data back
    // as an array of long, hence the unsigned long cast. A missing property, another type or
    // another format gives an empty list.
    if (XGetWindowProperty(display_, of, property, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after, &data)
            == Success
        && data && format == 32) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        windows.assign(ids, ids + count);
    }
    if (data)
        XFree(data);
    return windows;
}

bool XHand::hasWindowManager()
{
    // The list is non-empty only when some client has set this property on the root.
    return !windowList(DefaultRootWindow(display_), atom("_NET_SUPPORTING_WM_CHECK")).empty();
}

std::vector<XHand::ClientWindow> XHand::windowsOf(qint64 pid)
{
    const Window root = DefaultRootWindow(display_);
    // Only the first id is used when marking the active window below.
    const std::vector<Window> active = windowList(root, atom("_NET_ACTIVE_WINDOW"));
    std::vector<ClientWindow> found;
    for (Window window : windowList(root, atom("_NET_CLIENT_LIST_STACKING"))) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        qint64 owner = -1;
        // owner stays -1 when the property is absent or unreadable, so such windows never match a
        // process id.
        if (XGetWindowProperty(display_, window, atom("_NET_WM_PID"), 0, 1, False, XA_CARDINAL, &type, &format, &count,
                               &after, &data)
                == Success
            && data && count == 1)
            owner = qint64(*reinterpret_cast<const unsigned long*>(data));
        if (data)
            XFree(data);
        XWindowAttributes attributes{};
        // Windows that are unmapped, or mapped under an unmapped parent, are skipped.
        if (owner != pid || !XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable)
            continue;
        int x = 0, y = 0;
        Window child = 0;
        // Translating the window's origin to the root gives the client area's screen position,
        // even when a manager's frame wraps it.
        XTranslateCoordinates(display_, window, root, 0, 0, &x, &y, &child);
        ClientWindow client;
        client.id = window;
        client.area = QRect(x, y, attributes.width, attributes.height);
        client.active = !active.empty() && active.front() == window;
        data = nullptr;
        // For 8-bit data, count is in bytes. Reading 256 units allows a title of up to 1024 bytes.
        if (XGetWindowProperty(display_, window, atom("_NET_WM_NAME"), 0, 256, False, atom("UTF8_STRING"), &type,
                               &format, &count, &after, &data)
                == Success
            && data)
            client.title = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
        if (data)
            XFree(data);
        found.push_back(client);
    }
    return found;
}

void XHand::move(QPoint at)
{
    // In XTest, a screen of -1 means the pointer's current screen.
    fakeMotion_(display_, -1, at.x(), at.y(), CurrentTime);
    flush();
}

void XHand::button(int button, bool down)
{
    fakeButton_(display_, unsigned(button), down ? True : False, CurrentTime);
    flush();
}

bool XHand::key(const QString& keysym, bool withAlt)
{
    const KeySym symbol = XStringToKeysym(keysym.toLatin1().constData());
    // An unknown name gives NoSymbol and an unmapped keysym gives keycode 0. Either way, nothing
    // is sent and false is returned.
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display_, symbol);
    const KeyCode alt = XKeysymToKeycode(display_, XK_Alt_L);
    if (!code || (withAlt && !alt))
        return false;
    // Alt goes down before the key and comes up after it, so the key is seen as Alt+key.
    if (withAlt)
        fakeKey_(display_, alt, True, CurrentTime);
    fakeKey_(display_, code, True, CurrentTime);
    fakeKey_(display_, code, False, CurrentTime);
    if (withAlt)
        fakeKey_(display_, alt, False, CurrentTime);
    flush();
    return true;
}

void XHand::askToClose(Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(atom("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    // Sent to the window itself with no event mask, so only the client that selected or owns it
    // receives the message.
    XSendEvent(display_, window, False, NoEventMask, &event);
    flush();
}

XHand::Ping XHand::ping(Window window, int timeoutMs)
{
    const Window root = DefaultRootWindow(display_);
    const Atom protocols = atom("WM_PROTOCOLS");
    const Atom ping = atom("_NET_WM_PING");
    // Answers to earlier pings, and the window manager's news, are old.
    XSync(display_, False);
    while (XPending(display_)) {
        XEvent stale;
        XNextEvent(display_, &stale);
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(ping);
    event.xclient.data.l[1] = CurrentTime;
    // The window id rides in l[2] so the reply can be matched to this window.
    event.xclient.data.l[2] = long(window);
    XSendEvent(display_, window, False, NoEventMask, &event);
    flush();
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        while (XPending(display_)) {
            XEvent answer;
            XNextEvent(display_, &answer);
            // A client answers by sending the same message to the root, which the StructureNotify
            // selection lets this connection see.
            if (answer.type == ClientMessage && answer.xclient.window == root
                && answer.xclient.message_type == protocols && Atom(answer.xclient.data.l[0]) == ping
                && Window(answer.xclient.data.l[2]) == window)
                return Ping::Answered;
        }
        XWindowAttributes attributes{};
        // Checked on each turn, so a window hidden or destroyed mid-wait returns Gone without
        // waiting for the deadline.
        if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable)
            return Ping::Gone;
        if (deadline.hasExpired())
            return Ping::Silent;
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        // Each wait is capped at 100 ms so the viewability check keeps running. For example, a 250
        // ms timeout gives waits of about 100, 100 and 50 ms.
        poll(&connection, 1, int(std::min<qint64>(deadline.remainingTime(), 100)));
    }
}
