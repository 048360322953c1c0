// How long a child waits from choosing a size of the picture puzzle to the
// board shown, on the real asset tree: the grid changed, the picture cut at
// run time (from its double-size sibling too at full HD) or its piece files
// read at 35, the deal and the window painted; at the design's size and as
// large as a full-HD screen, beside today's deal at 35 pieces. Then the
// resident memory of a run showing the 4-piece board at full HD against one
// showing the 35-piece board, each in a process of its own.

#include "support/Figures.h"
#include "support/WindowEvents.h"

#include "app/Windows.h"
#include "game/Ladder.h"
#include "puzzle/ZernitaForm.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/forms/MessageBox.h"
#include "toolkit/forms/WindowNames.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>

#include <cstdio>

namespace {

const game::SizeChoice kEverySize{35, {4, 6, 12, 24, 35}, false};

// The board of `pieces` shown at full HD, in this process alone: its
// resident memory on standard output.
int residentAt(ZernitaForm& puzzle, int pieces)
{
    puzzle.offerSizes({pieces, {pieces}, false});
    puzzle.load();
    puzzle.show();
    puzzle.window()->cover(QRect(0, 0, 1920, 1080));
    QCoreApplication::processEvents();
    clickLeft(puzzle.image(QStringLiteral("pic1"), 0));
    puzzle.window()->repaint();
    std::printf("%.1f\n", residentMb());
    return 0;
}

double residentOfChild(const QString& program, int pieces)
{
    QProcess child;
    child.start(program, {QStringLiteral("--resident"), QString::number(pieces)});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble();
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Whatever this machine's player chose stays out of the figures.
    qputenv("XDG_CONFIG_HOME", "/nonexistent/zernita-bench");
    qputenv("XDG_CONFIG_DIRS", "/nonexistent/zernita-bench");
    QApplication app(argc, argv);
    quietenRaiseWarnings();
    toolkit::setAnswerScript([](const toolkit::Question&) { return toolkit::Answer::No; });

    toolkit::FormSet forms;
    forms.setOnLastUnloaded([] {});
    defineWindows(forms);
    auto& puzzle = forms.get<ZernitaForm>(windows::kZernita);

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--resident"))
        return residentAt(puzzle, arguments.at(2).toInt());

    puzzle.offerSizes(kEverySize);
    puzzle.load();
    puzzle.show();
    QCoreApplication::processEvents();
    QPushButton* reset = puzzle.button(QStringLiteral("ResetButton"));

    // A size chosen, a picture clicked and the board painted; before each,
    // another size's board, so that every sample changes the grid.
    const auto chooseAndShow = [&](int pieces, int picture) {
        puzzle.chooseSize(pieces);
        clickLeft(puzzle.image(QStringLiteral("pic1"), picture));
        puzzle.window()->repaint();
    };
    const auto sample = [&](Samples& samples, int pieces, int runs) {
        for (int i = 0; i < runs; ++i) {
            chooseAndShow(pieces == 35 ? 4 : 35, i % 8);
            reset->click();
            measure(samples, [&] { chooseAndShow(pieces, i % 8); });
            reset->click();
        }
    };
    // Today's deal: the same picture dealt again at 35, no size changed.
    const auto sampleDeal = [&](Samples& samples, int runs) {
        chooseAndShow(35, 0);
        for (int i = 0; i < runs; ++i) {
            std::int16_t nomer = std::int16_t(i % 8);
            measure(samples, [&] {
                puzzle.LoadZernitaPicture(nomer);
                puzzle.window()->repaint();
            });
        }
        reset->click();
    };
    // The decoder's first use, once in a run.
    chooseAndShow(4, 0);
    reset->click();

    const auto steps = game::ladder(game::Puzzle::Picture);
    for (const bool fullHd : {false, true}) {
        if (fullHd)
            puzzle.window()->cover(QRect(0, 0, 1920, 1080));
        const char* where = fullHd ? "full HD" : "design size";
        Samples today;
        sampleDeal(today, 100);
        report(qPrintable(QStringLiteral("today's deal at 35 pieces, painted, %1").arg(QLatin1String(where))), today);
        for (const game::LadderStep& step : steps) {
            Samples chosen;
            sample(chosen, step.pieces, 60);
            report(
                qPrintable(
                    QStringLiteral("size %1 chosen to board painted, %2").arg(step.pieces).arg(QLatin1String(where))),
                chosen);
            std::printf("  beyond today's deal: median %+.1f ms (goal under 16 ms)\n",
                        (figures(chosen.wall).median - figures(today.wall).median) / 1000.0);
        }
    }

    const QString self = QCoreApplication::applicationFilePath();
    const double four = residentOfChild(self, 4);
    const double designed = residentOfChild(self, 35);
    std::printf("resident memory at full HD with the board shown: 4 pieces %.1f MB, 35 pieces %.1f MB (%+.1f MB)\n",
                four, designed, four - designed);
    return 0;
}
