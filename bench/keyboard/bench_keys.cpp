// How long a keyboard move keeps the player waiting, beside a drag: from the
// key that sets a piece down to the board repainted, and from the press that
// drags it to the board repainted. Both moves go board cell 0 to spare cell
// 35 and back on the real asset tree beside the program.

#include "support/Figures.h"
#include "support/WindowEvents.h"

#include "app/Windows.h"
#include "puzzle/ZernitaForm.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/cells/DragDrop.h"
#include "toolkit/forms/MessageBox.h"
#include "toolkit/forms/WindowNames.h"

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
    puzzle.LoadZernitaPicture(first);
    p1(puzzle, 0)->setFocus();

    // At the design's size, then with the window as large as a full-HD
    // screen, where every piece is drawn from its double-size picture.
    const auto measureAll = [&](const char* where) {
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
            if (target->isEmpty())
                return false;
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
        if (puzzle.board().CellPieces()[35] != 0 || !p1(puzzle, 35)->isEmpty())
            return false;

        std::printf("%s\n", where);
        report("one keyboard move: Space on the target cell to the board repainted", keyMoves);
        report("one drag: the press (let go over the target) to the board repainted", drags);
        report("picking a piece up with Space, to the board repainted", pickUps);
        return true;
    };
    if (!measureAll("at the design's size, 792 x 573")) {
        std::fprintf(stderr, "the moves did not come back to where they started\n");
        return 1;
    }
    puzzle.window()->cover(QRect(0, 0, 1920, 1080));
    p1(puzzle, 0)->setFocus();
    if (!measureAll("full screen, 1920 x 1080")) {
        std::fprintf(stderr, "the moves did not come back to where they started at full screen\n");
        return 1;
    }
    return 0;
}
