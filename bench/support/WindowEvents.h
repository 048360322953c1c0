#pragma once

// What the window benchmarks send and silence: a left press in the middle of
// a cell, and the offscreen screens' remark at every raise().

#include "toolkit/Controls.h"

#include <QCoreApplication>
#include <QMouseEvent>

inline void pressLeft(toolkit::ImageCell* cell)
{
    const QPointF at(cell->width() / 2.0, cell->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, cell->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(cell, &press);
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
