#include "app/LeaveChord.h"

#include <QCoreApplication>
#include <QKeyEvent>

LeaveChord::LeaveChord()
{
    hold_.setSingleShot(true);
    hold_.setInterval(kHoldMs);
    // Two seconds, not a coarse timer's 5 % less.
    hold_.setTimerType(Qt::PreciseTimer);
    connect(&hold_, &QTimer::timeout, this, &LeaveChord::held);
    gap_.setSingleShot(true);
    gap_.setInterval(kRepeatGapMs);
    connect(&gap_, &QTimer::timeout, this, &LeaveChord::stop);
}

void LeaveChord::listen()
{
    qApp->installEventFilter(this);
}

void LeaveChord::held()
{
    // Escape was let go a moment ago: whether that was a repeat tells the
    // next press, or the end of the gap.
    if (gap_.isActive()) {
        due_ = true;
        return;
    }
    stop();
    emit leave();
}

void LeaveChord::stop()
{
    hold_.stop();
    gap_.stop();
    due_ = false;
}

bool LeaveChord::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress) {
        const Qt::KeyboardModifiers chord = Qt::ShiftModifier | Qt::ControlModifier;
        if (key->key() != Qt::Key_Escape || (key->modifiers() & chord) != chord)
            return false;
        gap_.stop();
        if (due_) {
            stop();
            emit leave();
        }
        // The count starts with the first press the game hears; the
        // repeats that follow do not start it again.
        else if (!hold_.isActive())
            hold_.start();
        return true;
    }
    if (key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control)
        stop();
    else if (key->key() == Qt::Key_Escape && (hold_.isActive() || due_) && !gap_.isActive())
        gap_.start();
    return false;
}
