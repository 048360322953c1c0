// The picture puzzle as a child meets it: the real program on its own X
// server, opened from the menu, played with a real pointer and watched
// through screenshots.
#include "e2e/Desktop.h"

#include <QFile>
#include <QtTest>

namespace {

// Where things stand in the client areas, in pixels (the design's twips
// divided by 15).
constexpr QPoint kPuzzleButton(104 + 415 / 2, 283 + 46 / 2);  // the menu's «Собрать картинку»
constexpr QPoint kFirstChoice(48 + 134 / 2, 64 + 183 / 2);    // pic1(0), «Собака», in its frame

// The inside of cell p1(i), within its one-pixel border.
QRect cellInside(int i)
{
    const QPoint frame(16, 16);  // GenFrame
    QPoint at = i < 35 ? QPoint(312 + 64 * (i % 5), 56 + 64 * (i / 5))
                       : QPoint(24 + 64 * ((i - 35) % 4), 376 + 64 * ((i - 35) / 4));
    return QRect(frame + at + QPoint(1, 1), QSize(63, 63));
}

// How far two pictures of one size differ: the largest difference of any
// colour channel of any pixel.
int difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}

// Whether a picture holds more than one colour, as a piece of a picture does.
bool hasDetail(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

}  // namespace

class PuzzleEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void pieceGoesToASpareCellAndBack();
    void pictureWithoutPiecesEndsTheProgramWhenChosen();

private:
    // Opens the puzzle from the menu and chooses the first picture; returns
    // the puzzle window's client area on the screen.
    QRect openBoard(Desktop& desktop, quint64* puzzle);
};

QRect PuzzleEndToEndTest::openBoard(Desktop& desktop, quint64* puzzle)
{
    // Generous: the first start after a build may have to fill font caches
    // on a busy machine.
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"), 30000);
    if (!menu) {
        qWarning("no menu: %s", desktop.describe().constData());
        return {};
    }
    const QRect menuArea = desktop.geometry(menu);
    if (menuArea.size() != QSize(598, 397)) {
        qWarning("menu of %d x %d", menuArea.width(), menuArea.height());
        return {};
    }
    QTest::qWait(200);
    desktop.click(menuArea.topLeft() + kPuzzleButton);

    *puzzle = desktop.waitForWindow(QStringLiteral("Выбери картинку"), 20000);
    if (!*puzzle) {
        qWarning("no choice screen: %s", desktop.describe().constData());
        return {};
    }
    const QRect area = desktop.geometry(*puzzle);
    QTest::qWait(200);
    desktop.click(area.topLeft() + kFirstChoice);
    if (!desktop.waitForWindow(QStringLiteral("Собери картинку"), 20000)) {
        qWarning("no board screen: %s", desktop.describe().constData());
        return {};
    }
    return area;
}

void PuzzleEndToEndTest::pieceGoesToASpareCellAndBack()
{
    Desktop desktop;
    QVERIFY(desktop.isReady());
    desktop.launch();
    quint64 puzzle = 0;
    const QRect area = openBoard(desktop, &puzzle);
    QVERIFY2(area.isValid(), "the board screen did not open from the menu");
    QCOMPARE(area.size(), QSize(792, 573));
    QTest::qWait(300);

    auto region
        = [&](const QImage& screen, int cell) { return screen.copy(cellInside(cell).translated(area.topLeft())); };
    auto centre = [&](int cell) { return area.topLeft() + cellInside(cell).center(); };
    const QImage dealt = desktop.screenshot();
    QVERIFY(hasDetail(region(dealt, 0)));
    QVERIFY(hasDetail(region(dealt, 1)));

    // Board cell 0 into spare cell 35: the piece shows there, cell 0 empties.
    desktop.drag(centre(0), centre(35));
    const QImage moved = desktop.screenshot();
    QVERIFY2(difference(region(moved, 35), region(dealt, 0)) <= 2, "the piece does not show in the spare cell");
    QVERIFY2(difference(region(moved, 0), region(dealt, 0)) > 40, "the board cell still shows the piece");

    // A drop on an occupied cell changes nothing.
    desktop.drag(centre(35), centre(1));
    const QImage refused = desktop.screenshot();
    QVERIFY(difference(region(refused, 35), region(moved, 35)) <= 2);
    QVERIFY(difference(region(refused, 1), region(dealt, 1)) <= 2);
    QVERIFY(difference(region(refused, 0), region(moved, 0)) <= 2);

    // And back: the board looks as dealt.
    desktop.drag(centre(35), centre(0));
    const QImage back = desktop.screenshot();
    QVERIFY2(difference(region(back, 0), region(dealt, 0)) <= 2, "the piece did not come back");
    QVERIFY2(difference(region(back, 35), region(dealt, 35)) <= 2, "the spare cell is not empty again");

    // Closing the puzzle brings the menu back; closing the menu ends the game.
    desktop.closeWindow(puzzle);
    QVERIFY(desktop.waitForWindowGone(puzzle));
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"), 20000);
    QVERIFY(menu);
    desktop.closeWindow(menu);
    int status = -1;
    QVERIFY(desktop.waitForExit(5000, &status));
    QCOMPARE(status, 0);
}

void PuzzleEndToEndTest::pictureWithoutPiecesEndsTheProgramWhenChosen()
{
    GameCopy game;
    const QString folder = game.file(QStringLiteral("imagin/animal/dog2/"));
    for (int n = 1; n <= 35; ++n)
        QVERIFY(QFile::remove(folder + QString::number(n) + QStringLiteral(".jpg")));

    Desktop desktop;
    QVERIFY(desktop.isReady());
    desktop.launch(game.executable());
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"), 30000);
    QVERIFY2(menu, desktop.describe().constData());
    QTest::qWait(200);
    desktop.click(desktop.geometry(menu).topLeft() + kPuzzleButton);
    const quint64 puzzle = desktop.waitForWindow(QStringLiteral("Выбери картинку"), 20000);
    QVERIFY2(puzzle, "the choice screen must work without the pieces");
    QTest::qWait(200);
    desktop.click(desktop.geometry(puzzle).topLeft() + kFirstChoice);

    QString said;
    QVERIFY2(desktop.dismissErrorBox(20000, &said), qPrintable(said));
    QVERIFY2(said.contains(QDir::toNativeSeparators(folder)), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("файл не найден")), qPrintable(said));
}

QTEST_GUILESS_MAIN(PuzzleEndToEndTest)
#include "e2e_puzzle.moc"
