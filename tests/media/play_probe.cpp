// Plays a wave file the way the task window does, in a process of its own so
// that a test can choose its sound environment before any player exists.
// Prints whether the control can play and how long the slowest operation took.

#include "toolkit/MediaControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        QTextStream(stderr) << "usage: zernita-play-probe <wave file>\n";
        return 2;
    }
    toolkit::MediaControl control;
    qint64 slowest = 0;
    const auto timed = [&slowest](const std::function<void()>& operation) {
        QElapsedTimer timer;
        timer.start();
        operation();
        slowest = std::max(slowest, timer.elapsed());
    };
    timed([&] { control.setDeviceType(QStringLiteral("WaveAudio")); });
    timed([&] { control.setFileName(app.arguments().at(1)); });
    timed([&] { control.setCommand(QStringLiteral("open")); });
    timed([&] { control.setCommand(QStringLiteral("play")); });
    timed([&] { control.show(); });
    // Let the player settle before asking it.
    QTimer::singleShot(500, &app, &QApplication::quit);
    app.exec();
    QTextStream(stdout) << "canPlay " << control.canPlay() << "\nslowestMs " << slowest << "\n";
    return 0;
}
