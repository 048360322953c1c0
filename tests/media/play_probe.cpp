// Plays a wave file the way the task window does, in a process of its own so
// that a test can choose its sound environment before any player exists.
// Prints whether the control can play.

#include "media/SuccessStep.h"
#include "toolkit/sound/MediaControl.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        QTextStream(stderr) << "usage: zernita-play-probe <wave file>\n";
        return 2;
    }
    toolkit::MediaControl control;
    media_testing::startSong(control, app.arguments().at(1));
    // Let the player settle before asking it.
    QTimer::singleShot(500, &app, &QApplication::quit);
    app.exec();
    QTextStream(stdout) << "canPlay " << control.canPlay() << "\n";
    return 0;
}
