// zernita-pictures: a parent's or a teacher's photos as the puzzle's pictures,
// from a window or from the command line.
#include "CommandLine.h"
#include "PicturesWindow.h"
#include "toolkit/forms/FailureBox.h"
#include "toolkit/forms/QtTranslation.h"
#include "toolkit/look/Style.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc > 1) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return ownpictures::runCommand(app.arguments().mid(1), out, err);
    }
    QApplication app(argc, argv);
    toolkit::applyStyle(app);
    toolkit::loadQtTranslation(app);
    toolkit::showFailuresInABox();
    PicturesWindow window;
    window.show();
    return app.exec();
}
