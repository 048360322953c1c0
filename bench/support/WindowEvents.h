#pragma once

// What the window benchmarks send and silence: a left press or click in the
// middle of a cell, and the offscreen screens' remark at every raise().

#include "toolkit/cells/Controls.h"

#include <QCoreApplication>
#include <QMouseEvent>

inline void pressLeft(toolkit::ImageCell* cell)
{
    const QPointF at(cell->width() / 2.0, cell->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, cell->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(cell, &press);
}

inline void clickLeft(toolkit::ImageCell* cell)
{
    pressLeft(cell);
    const QPointF at(cell->width() / 2.0, cell->height() / 2.0);
    QMouseEvent release(QEvent::MouseButtonRelease, at, cell->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(cell, &release);
}

// The test screens cannot raise a window and say so at every show.
inline void quietenRaiseWarnings()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.contains(QStringLiteral("does not support raise()")))
            previous(type, context, message);
    });
}
