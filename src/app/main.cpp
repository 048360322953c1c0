#include "app/WindowNames.h"
#include "app/Windows.h"
#include "toolkit/Form.h"
#include "toolkit/Style.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Зернита"));
    QApplication::setApplicationVersion(QStringLiteral(ZERNITA_VERSION));
    // Windows take turns: between two of them none may be on screen, and
    // that must not end the program. It ends when none is loaded.
    QApplication::setQuitOnLastWindowClosed(false);
    toolkit::applyStyle(app);

    toolkit::FormSet forms;
    defineWindows(forms);
    toolkit::Form& start = forms.named(windows::kOneForm);
    start.load();
    start.show();
    return QApplication::exec();
}
