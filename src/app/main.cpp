#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/LeaveChord.h"
#include "app/Start.h"
#include "app/Windows.h"
#include "puzzle/ZernitaForm.h"
#include "toolkit/forms/FailureBox.h"
#include "toolkit/forms/Form.h"
#include "toolkit/forms/QtTranslation.h"
#include "toolkit/forms/ScreenMode.h"
#include "toolkit/forms/WindowNames.h"
#include "toolkit/look/Style.h"
#include "toolkit/settings/Settings.h"
#include "toolkit/speech/SystemSpeech.h"
#include "toolkit/speech/Voice.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include <cstdio>
#include <memory>

namespace {

QStringList argumentsAfterName(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The sizes title bars and task switchers use; the menus take the larger
// ones from the installed icon theme. Every size given is decoded and sent
// to the display at start-up.
QIcon programIcon()
{
    QIcon icon;
    for (int side : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/builtin/icon-%1.png").arg(side), QSize(side, side));
    return icon;
}

// Made while a missing display is turned into a clear message.
std::unique_ptr<QApplication> openDisplay(int& argc, char* argv[])
{
    const NoDisplayExit noDisplay;
    return std::make_unique<QApplication>(argc, argv);
}

}  // namespace

int main(int argc, char* argv[])
{
    const commandline::Request request = commandline::parse(argumentsAfterName(argc, argv));
    if (request.action != commandline::Action::Play)
        return commandline::answer(request);
    const Start start = resolveStart(request);
    for (const QString& note : start.notes)
        std::fprintf(stderr, "zernita: %s\n", note.toLocal8Bit().constData());

    const std::unique_ptr<QApplication> app = openDisplay(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Зернита"));
    QApplication::setApplicationVersion(QStringLiteral(ZERNITA_VERSION));
    // Lets the desktop match the running windows to the program's menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZERNITA_APP_ID));
    QApplication::setWindowIcon(programIcon());
    // Windows take turns: between two of them none may be on screen, and
    // that must not end the program. It ends when none is loaded.
    QApplication::setQuitOnLastWindowClosed(false);
    toolkit::applyStyle(*app);
    // The game shows and speaks Russian only; the speech service, too, picks
    // its first voice by this locale.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    toolkit::loadQtTranslation(*app);
    toolkit::showFailuresInABox();
    if (start.fullScreen)
        toolkit::ScreenMode::current().chooseForThisRun(*start.fullScreen);
    toolkit::ScreenMode::current().setClassroom(start.classroom);
    toolkit::ScreenMode::current().listenToKeys();
    LeaveChord chord;
    QObject::connect(&chord, &LeaveChord::leave, [] { QCoreApplication::exit(0); });
    if (start.classroom)
        chord.listen();

    // The windows tell the voice what to say from their first load on; it
    // reaches the speech service only once the menu is on the screen.
    toolkit::Voice voice(request.voice && toolkit::settings::flag(toolkit::settings::kVoice, true));
    voice.setConnect(
        [&voice] { toolkit::connectToSystemSpeech(voice, toolkit::SystemSpeech::Choice::fromSettings()); });

    toolkit::FormSet forms;
    defineWindows(forms);
    QList<int> offered;
    for (int number : start.pictures)
        offered << number - 1;
    forms.get<ZernitaForm>(windows::kZernita).offerPictures(offered);
    toolkit::Form* first = &forms.named(windows::kOneForm);
    if (start.opening == commandline::Opening::Picture) {
        auto& puzzle = forms.get<ZernitaForm>(windows::kZernita);
        puzzle.startOn(start.picture - 1);
        first = &puzzle;
    } else {
        if (start.opening == commandline::Opening::Song)
            first = &forms.named(windows::kCommics);
        first->load();
        first->show();
    }
    if (voice.isOn())
        voice.connectSpeakerAfterPainting(first->window());
    return QApplication::exec();
}
