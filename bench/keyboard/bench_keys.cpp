// How long a keyboard move keeps the player waiting, beside a drag: from the
// key that sets a piece down to the board repainted, and from the press that
// drags it to the board repainted. Both moves go board cell 0 to spare cell
// 35 and back on the real asset tree beside the program.

#include "support/Figures.h"
#include "support/WindowEvents.h"

#include "app/Windows.h"
#include "puzzle/ZernitaForm.h"
#include "toolkit/Controls.h"
#include "toolkit/DragDrop.h"
#include "toolkit/MessageBox.h"
#include "toolkit/WindowNames.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdio>

namespace {

toolkit::ImageCell* p1(ZernitaForm& puzzle, int i)
{
    return puzzle.image(QStringLiteral("p1"), i);
}

void key(QWidget* cell, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(cell, &press);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quietenRaiseWarnings();
    toolkit::setAnswerScript([](const toolkit::Question&) { return toolkit::Answer::No; });

    toolkit::FormSet forms;
    forms.setOnLastUnloaded([] {});
    defineWindows(forms);
    auto& puzzle = forms.get<ZernitaForm>(windows::kZernita);
    puzzle.load();
    puzzle.show();
    QCoreApplication::processEvents();
    std::int16_t first = 0;
    puzzle.board().LoadZernitaPicture(first);
    p1(puzzle, 0)->setFocus();

    constexpr int kRuns = 2000;
    Samples keyMoves;
    Samples pickUps;
    for (int i = 0; i < kRuns; ++i) {
        const bool out = i % 2 == 0;
        toolkit::ImageCell* source = p1(puzzle, out ? 0 : 35);
        toolkit::ImageCell* target = p1(puzzle, out ? 35 : 0);
        measure(pickUps, [&] {
            key(source, Qt::Key_Space);
            puzzle.window()->repaint();
        });
        key(source, Qt::Key_Tab, out ? Qt::NoModifier : Qt::ShiftModifier);
        measure(keyMoves, [&] {
            key(target, Qt::Key_Space);
            puzzle.window()->repaint();
        });
        if (target->isEmpty()) {
            std::fprintf(stderr, "the keys did not move the piece\n");
            return 1;
        }
    }

    Samples drags;
    toolkit::ImageCell* target = nullptr;
    toolkit::DragArray::setReleaseScript([&](toolkit::Cell*) { return target; });
    for (int i = 0; i < kRuns; ++i) {
        const bool out = i % 2 == 0;
        target = p1(puzzle, out ? 35 : 0);
        measure(drags, [&] {
            pressLeft(p1(puzzle, out ? 0 : 35));
            puzzle.window()->repaint();
        });
    }
    toolkit::DragArray::setReleaseScript({});
    if (puzzle.board().CellPieces()[35] != 0 || !p1(puzzle, 35)->isEmpty()) {
        std::fprintf(stderr, "the moves did not come back to where they started\n");
        return 1;
    }

    report("one keyboard move: Space on the target cell to the board repainted", keyMoves);
    report("one drag: the press (let go over the target) to the board repainted", drags);
    report("picking a piece up with Space, to the board repainted", pickUps);
    return 0;
}
