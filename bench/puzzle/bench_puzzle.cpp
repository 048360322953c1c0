// How long the picture puzzle keeps the player waiting, on the real asset
// tree beside the program: a deal with its 35 piece pictures and the example
// (after a choice, "Разложить кусочки снова" or a Yes), the window's load
// (eight cursors and eight whole pictures), and one completed move with the
// check that follows it. Wall time shows what the player waits; the thread's
// processor time leaves out the waits for other programs on a busy machine.

#include "support/Figures.h"
#include "support/WindowEvents.h"

#include "app/Windows.h"
#include "puzzle/ZernitaForm.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/cells/DragDrop.h"
#include "toolkit/forms/MessageBox.h"
#include "toolkit/forms/WindowNames.h"

#include <QApplication>
#include <QMouseEvent>

#include <cstdio>

namespace {

void dropDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quietenRaiseWarnings();
    // A completed picture must not wait for an answer.
    toolkit::setAnswerScript([](const toolkit::Question&) { return toolkit::Answer::No; });

    toolkit::FormSet forms;
    forms.setOnLastUnloaded([] {});
    defineWindows(forms);
    auto& puzzle = forms.get<ZernitaForm>(windows::kZernita);
    toolkit::Form& menu = forms.named(windows::kOneForm);

    // The window's load; its unload brings the menu, which goes again untimed.
    Samples loads;
    for (int i = 0; i < 200; ++i) {
        measure(loads, [&] { puzzle.load(); });
        puzzle.unload();
        menu.unload();
        dropDeferredDeletes();
    }

    puzzle.load();
    puzzle.show();
    QCoreApplication::processEvents();
    // The first deal loads the picture decoder; a player meets that once.
    std::int16_t first = 0;
    puzzle.LoadZernitaPicture(first);

    Samples deals;
    for (int i = 0; i < 400; ++i) {
        std::int16_t nomer = std::int16_t(i % 8);
        measure(deals, [&] { puzzle.LoadZernitaPicture(nomer); });
    }

    // Board cell 0 to spare cell 35 and back, through the drag of the cells.
    Samples moves;
    Samples paintedMoves;
    toolkit::ImageCell* target = nullptr;
    toolkit::DragArray::setReleaseScript([&](toolkit::Cell*) { return target; });
    for (int i = 0; i < 4000; ++i) {
        const bool out = i % 2 == 0;
        toolkit::ImageCell* source = puzzle.image(QStringLiteral("p1"), out ? 0 : 35);
        target = puzzle.image(QStringLiteral("p1"), out ? 35 : 0);
        if (i < 2000) {
            measure(moves, [&] { pressLeft(source); });
        } else {
            measure(paintedMoves, [&] {
                pressLeft(source);
                puzzle.window()->repaint();
            });
        }
    }
    toolkit::DragArray::setReleaseScript({});
    if (puzzle.board().CellPieces()[35] != 0 || !puzzle.image(QStringLiteral("p1"), 35)->isEmpty()) {
        std::fprintf(stderr, "the moves did not come back to where they started\n");
        return 1;
    }

    // The same board at the design's size and as large as a full-HD screen,
    // where the pieces are drawn from their double-size pictures.
    clickLeft(puzzle.image(QStringLiteral("pic1"), 0));
    puzzle.window()->repaint();
    const double windowedMb = residentMb();
    puzzle.window()->cover(QRect(0, 0, 1920, 1080));
    puzzle.window()->repaint();
    const double fullMb = residentMb();

    report("window load (controls, 8 cursors, 8 whole pictures)", loads);
    report("deal and display (LoadZernitaPicture: 35 pieces and the example)", deals);
    report("one completed move with the check", moves);
    report("one completed move with the check, then paint the window", paintedMoves);
    std::printf(
        "resident memory with the board shown: design size %.1f MB, full HD %.1f MB (%+.1f MB; goal at most "
        "+25)\n",
        windowedMb, fullMb, fullMb - windowedMb);
    return 0;
}
