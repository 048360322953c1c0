// The picture puzzle as a child meets it: the real program on its own X
// server, opened from the menu, played with a real pointer and watched
// through screenshots.
#include "assets/TreeLayout.h"
#include "e2e/Desktop.h"
#include "e2e/ScreenMap.h"

#include <QFile>
#include <QtTest>

namespace {

using screen::cellInside;
using screen::kFirstChoice;
using screen::kPuzzleButton;
using screen::largestDifference;

}  // namespace

class PuzzleEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void pieceGoesToASpareCellAndBack();
    void pictureWithoutPiecesEndsTheProgramWhenChosen();

private:
    // Opens the puzzle from the menu and waits for the choice screen;
    // returns the puzzle window, or 0.
    quint64 openChoice(Desktop& desktop);
};

quint64 PuzzleEndToEndTest::openChoice(Desktop& desktop)
{
    // Generous: the first start after a build may have to fill font caches
    // on a busy machine.
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"), 30000);
    if (!menu) {
        qWarning("no menu: %s", desktop.describe().constData());
        return 0;
    }
    const QRect menuArea = desktop.geometry(menu);
    if (menuArea.size() != QSize(598, 397)) {
        qWarning("menu of %d x %d", menuArea.width(), menuArea.height());
        return 0;
    }
    if (desktop.waitForScreen(menuArea, hasDetail, 20000).isNull()
        || !desktop.click(menuArea.topLeft() + kPuzzleButton)) {
        qWarning("the menu did not show: %s", desktop.describe().constData());
        return 0;
    }
    const quint64 puzzle = desktop.waitForWindow(QStringLiteral("Выбери картинку"), 20000);
    if (!puzzle) {
        qWarning("no choice screen: %s", desktop.describe().constData());
        return 0;
    }
    const QRect choice = QRect(kFirstChoice, QSize(1, 1)).adjusted(-40, -40, 40, 40);
    if (desktop.waitForScreen(choice.translated(desktop.geometry(puzzle).topLeft()), hasDetail, 20000).isNull()) {
        qWarning("the choice screen shows no pictures: %s", desktop.describe().constData());
        return 0;
    }
    return puzzle;
}

void PuzzleEndToEndTest::pieceGoesToASpareCellAndBack()
{
    Desktop desktop;
    QVERIFY(desktop.isReady());
    QVERIFY(desktop.launch());
    const quint64 puzzle = openChoice(desktop);
    QVERIFY2(puzzle, "the choice screen did not open from the menu");
    const QRect area = desktop.geometry(puzzle);
    QCOMPARE(area.size(), QSize(792, 573));
    QVERIFY(desktop.click(area.topLeft() + kFirstChoice));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("Собери картинку"), 20000), desktop.describe().constData());

    auto region = [](const QImage& board, int cell) { return board.copy(cellInside(cell)); };
    auto centre = [&](int cell) { return area.topLeft() + cellInside(cell).center(); };
    auto boardShows
        = [&](const std::function<bool(const QImage&)>& shows) { return desktop.waitForScreen(area, shows, 20000); };
    const QImage dealt
        = boardShows([&](const QImage& board) { return hasDetail(region(board, 0)) && hasDetail(region(board, 1)); });
    QVERIFY2(!dealt.isNull(), "the board shows no pieces");

    // Board cell 0 into spare cell 35: the piece shows there, cell 0 empties.
    QVERIFY(desktop.drag(centre(0), centre(35)));
    const QImage moved = boardShows([&](const QImage& board) {
        return largestDifference(region(board, 35), region(dealt, 0)) <= 2
               && largestDifference(region(board, 0), region(dealt, 0)) > 40;
    });
    QVERIFY2(!moved.isNull(), "the piece does not show in the spare cell, or the board cell still shows it");

    // A drop on an occupied cell changes nothing. Nothing to wait for shows
    // on the screen: the next drag, which the program takes after this one,
    // marks when it has been handled.
    QVERIFY(desktop.drag(centre(35), centre(1)));

    // And back: the board looks as dealt.
    QVERIFY(desktop.drag(centre(35), centre(0)));
    const QImage back = boardShows([&](const QImage& board) {
        return largestDifference(region(board, 0), region(dealt, 0)) <= 2
               && largestDifference(region(board, 35), region(dealt, 35)) <= 2;
    });
    QVERIFY2(!back.isNull(), "the piece did not come back, or the spare cell is not empty again");
    QVERIFY2(largestDifference(region(back, 1), region(dealt, 1)) <= 2, "the drop on an occupied cell changed it");

    // Closing the puzzle brings the menu back; closing the menu ends the game.
    QVERIFY(desktop.closeWindow(puzzle));
    QVERIFY(desktop.waitForWindowGone(puzzle));
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"), 20000);
    QVERIFY(menu);
    QVERIFY(desktop.closeWindow(menu));
    int status = -1;
    QVERIFY(desktop.waitForExit(5000, &status));
    QCOMPARE(status, 0);
}

void PuzzleEndToEndTest::pictureWithoutPiecesEndsTheProgramWhenChosen()
{
    GameCopy game;
    const QString folder = game.file(layout::relativePath(layout::kPuzzlePictures[0]) + QLatin1Char('/'));
    for (int n = 1; n <= 35; ++n)
        QVERIFY(QFile::remove(folder + QString::number(n) + QStringLiteral(".jpg")));

    Desktop desktop;
    QVERIFY(desktop.isReady());
    QVERIFY(desktop.launch(game.executable()));
    const quint64 puzzle = openChoice(desktop);
    QVERIFY2(puzzle, "the choice screen must work without the pieces");
    QVERIFY(desktop.click(desktop.geometry(puzzle).topLeft() + kFirstChoice));

    QString said;
    QVERIFY2(desktop.dismissErrorBox(20000, &said), qPrintable(said));
    QVERIFY2(said.contains(QDir::toNativeSeparators(folder)), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("файл не найден")), qPrintable(said));
}

QTEST_GUILESS_MAIN(PuzzleEndToEndTest)
#include "e2e_puzzle.moc"
