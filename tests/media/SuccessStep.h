#pragma once

#include "toolkit/sound/MediaControl.h"

#include <QString>

namespace media_testing {

// The operations of the task window's success step, in their order. Each
// must come back at once; a hang shows as the test's time-out, and how fast
// they are is the play benchmark's to measure.
inline void startSong(toolkit::MediaControl& control, const QString& fileName,
                      const QString& deviceType = QStringLiteral("WaveAudio"))
{
    control.setDeviceType(deviceType);
    control.setFileName(fileName);
    control.setCommand(QStringLiteral("open"));
    control.setCommand(QStringLiteral("play"));
    control.show();
}

}  // namespace media_testing
