// How long one mouse move over a button of the title window takes: four
// button pictures read from the asset tree and one pointer change. A mouse
// delivers a few hundred moves a second, and each must leave time to paint.
// Wall time shows what the player waits; the thread's processor time leaves
// out the waits for other programs on a busy machine.

#include "support/Figures.h"

#include "menu/OneForm.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/forms/WindowNames.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

constexpr int kMoves = 4000;

void moveOver(toolkit::ImageCell* button, bool paint)
{
    const QPointF at(button->width() / 2.0, button->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, button->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &move);
    if (paint)
        button->window()->repaint();
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    toolkit::FormSet forms;
    forms.define(windows::kOneForm, [] { return std::make_unique<OneForm>(); });
    auto& menu = forms.get<OneForm>(windows::kOneForm);
    menu.load();
    menu.show();
    // The first moves load the picture decoder; a player meets that once.
    for (int k = 0; k < 4; ++k)
        moveOver(menu.image(QStringLiteral("i2"), k), true);

    for (bool paint : {false, true}) {
        Samples moves;
        for (int i = 0; i < kMoves; ++i)
            measure(moves, [&] { moveOver(menu.image(QStringLiteral("i2"), i % 4), paint); });
        report(paint ? "move over a button, then paint the window" : "move over a button", moves);
    }
    return 0;
}
