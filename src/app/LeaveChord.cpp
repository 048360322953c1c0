#include "app/LeaveChord.h"

#include <QApplication>
#include <QKeyEvent>

LeaveChord::LeaveChord()
{
    hold_.setSingleShot(true);
    hold_.setInterval(kHoldMs);
    connect(&hold_, &QTimer::timeout, [] { QCoreApplication::exit(0); });
}

void LeaveChord::listen()
{
    qApp->installEventFilter(this);
}

bool LeaveChord::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers chord = Qt::ShiftModifier | Qt::ControlModifier;
        if (key->key() != Qt::Key_Escape || (key->modifiers() & chord) != chord)
            return false;
        // The key's repeats while it is held do not start the count again.
        if (!key->isAutoRepeat() && !hold_.isActive())
            hold_.start();
        return true;
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat())
            return false;
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control)
            hold_.stop();
        return false;
    }
    case QEvent::ApplicationDeactivate:
        // A release the game no longer hears must not leave the count running.
        hold_.stop();
        return false;
    default:
        return false;
    }
}
