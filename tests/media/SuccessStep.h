#pragma once

#include "toolkit/MediaControl.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <functional>

namespace media_testing {

// The operations of the task window's success step in their order, and how
// long the slowest of them held up the window, in milliseconds.
inline qint64 startSong(toolkit::MediaControl& control, const QString& fileName,
                        const QString& deviceType = QStringLiteral("WaveAudio"))
{
    qint64 slowest = 0;
    const auto timed = [&slowest](const std::function<void()>& operation) {
        QElapsedTimer timer;
        timer.start();
        operation();
        slowest = std::max(slowest, timer.elapsed());
    };
    timed([&] { control.setDeviceType(deviceType); });
    timed([&] { control.setFileName(fileName); });
    timed([&] { control.setCommand(QStringLiteral("open")); });
    timed([&] { control.setCommand(QStringLiteral("play")); });
    timed([&] { control.show(); });
    return slowest;
}

}  // namespace media_testing
