/*
 * Installs a Qt message handler for as long as a NoDisplayExit lives. The handler stores every
 * non-fatal message and turns a fatal one into a single line on standard error followed by an
 * immediate failure exit. The destructor puts back the previous handler and then replays the
 * stored messages through Qt's output in the order they came.
 */
#include "app/DisplayCheck.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// These are shared by the whole file, so only one NoDisplayExit may be alive at a time for the
// handler chain to be put back correctly.
QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> heldMessages;

QString whyNoDisplay()
{
    const QByteArray display = qgetenv("DISPLAY");
    // Reports DISPLAY as unset only when WAYLAND_DISPLAY is empty too. Otherwise it reports a
    // failed connection to DISPLAY's value, which can be empty when only Wayland is set.
    if (display.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("не задана переменная DISPLAY");
    return QStringLiteral("не удаётся подключиться к экрану «%1»").arg(QString::fromLocal8Bit(display));
}

void holdOrExit(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        heldMessages.append({type, QByteArray(context.category), text});
        return;
    }
    const QString line = QStringLiteral("Зернита: нет экрана, чтобы открыть окно игры (%1).\n").arg(whyNoDisplay());
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // _Exit ends the process without returning, so the abort that follows a fatal message in Qt
    // never runs, and no destructors or exit handlers run either.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

NoDisplayExit::NoDisplayExit()
{
    previousHandler = qInstallMessageHandler(holdOrExit);
}

NoDisplayExit::~NoDisplayExit()
{
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& message : std::as_const(heldMessages)) {
        // Only the category survives; the file, line and function of each stored message are lost.
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    heldMessages.clear();
}
