// The game played without dragging, as a child who cannot drag meets it: the
// real program on its own X server, driven by keys alone (xdotool), and by
// single clicks, and watched through screenshots.
#include "e2e/Desktop.h"
#include "e2e/ScreenMap.h"
#include "keyboard/KeyPlan.h"

#include <QFileInfo>
#include <QtTest>

#include <algorithm>

namespace {

using screen::cellInside;
using screen::kFirstChoice;
using screen::kPuzzleButton;

// The pieces of the first picture as the game's tree holds them.
QImage pieceImage(int piece)
{
    const QString tree = QFileInfo(Desktop::gameExecutable()).absolutePath();
    return QImage(tree + QStringLiteral("/imagin/animal/dog2/%1.jpg").arg(piece))
        .copy(0, 0, 63, 63)
        .convertToFormat(QImage::Format_RGB32);
}

// How many pixels of two pictures of one size differ by more than a little:
// the focus ring covers the rim of a cell, never most of it.
int differingPixels(const QImage& a, const QImage& b)
{
    return screen::differingPixels(a, b, 8);
}

// Which piece each board cell shows (0: none that is like it).
std::vector<int> piecesShown(const QImage& window, const std::vector<QImage>& pieces)
{
    std::vector<int> shown(43, 0);
    for (int cell = 0; cell < 43; ++cell) {
        const QImage inside = window.copy(cellInside(cell)).convertToFormat(QImage::Format_RGB32);
        int best = 63 * 63 / 3;
        for (int piece = 1; piece <= 35; ++piece) {
            const int differing = differingPixels(inside, pieces[size_t(piece)]);
            if (differing < best) {
                best = differing;
                shown[size_t(cell)] = piece;
            }
        }
    }
    return shown;
}

bool same(const QImage& a, const QImage& b)
{
    return differingPixels(a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32)) == 0;
}

bool isSolved(const std::vector<int>& shown)
{
    for (int cell = 0; cell < 43; ++cell)
        if (shown[size_t(cell)] != (cell < 35 ? cell + 1 : 0))
            return false;
    return true;
}

// The menu of a freshly started game, with the keyboard; 0 when it did not come.
quint64 startGame(Desktop& desktop)
{
    if (!desktop.isReady() || !desktop.launch())
        return 0;
    // Generous: the first start after a build may fill font caches.
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"), 30000);
    if (!menu || desktop.waitForScreen(desktop.geometry(menu), hasDetail, 20000).isNull())
        return 0;
    return menu;
}

bool typeKeys(Desktop& desktop, const QStringList& keys)
{
    bool ok = false;
    desktop.run(QStringLiteral("xdotool"),
                QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("15")} + keys, &ok, 60000);
    return ok;
}

}  // namespace

class KeysEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void wholePuzzleByKeysAlone();
    void pieceMovedByTwoClicks();
};

void KeysEndToEndTest::wholePuzzleByKeysAlone()
{
    std::vector<QImage> pieces(36);
    for (int piece = 1; piece <= 35; ++piece) {
        pieces[size_t(piece)] = pieceImage(piece);
        QVERIFY2(!pieces[size_t(piece)].isNull(), "a piece of the first picture is missing from the tree");
    }

    Desktop desktop;
    const quint64 menu = startGame(desktop);
    QVERIFY2(menu, desktop.describe().constData());
    QVERIFY(desktop.focus(menu));
    // «Собрать картинку» is the third button from the top, above the exit.
    QVERIFY(typeKeys(desktop, {"End", "Up", "Return"}));
    const quint64 puzzle = desktop.waitForWindow(QStringLiteral("Выбери картинку"), 20000);
    QVERIFY2(puzzle, desktop.describe().constData());
    const QRect area = desktop.geometry(puzzle);
    const QRect choice = QRect(kFirstChoice, QSize(1, 1)).adjusted(-40, -40, 40, 40).translated(area.topLeft());
    QVERIFY(!desktop.waitForScreen(choice, hasDetail, 20000).isNull());
    QVERIFY(desktop.focus(puzzle));
    QVERIFY(typeKeys(desktop, {"Home", "Return"}));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("Собери картинку"), 20000), desktop.describe().constData());

    std::vector<int> dealt;
    const QImage board = desktop.waitForScreen(area, [&](const QImage& shot) {
        dealt = piecesShown(shot, pieces);
        return std::count(dealt.begin(), dealt.begin() + 35, 0) == 0;
    });
    QVERIFY2(!board.isNull(), "the board does not show the 35 pieces of the picture");

    // The moves that solve the deal, typed in one go: the last brings the praise.
    KeyPlanner planner(puzzleAreas());
    QStringList keys;
    for (auto [from, to] : solvingMoves(dealt, 35))
        keys << planner.move(from, to);
    QVERIFY(!keys.isEmpty());
    QVERIFY(typeKeys(desktop, keys));
    const quint64 praise = desktop.waitForWindow(QStringLiteral("Зернита"), 20000);
    QVERIFY2(praise, desktop.describe().constData());
    // Return takes the question's default, No: the assembled board stays.
    QVERIFY(desktop.focus(praise));
    QVERIFY(typeKeys(desktop, {"Return"}));
    QVERIFY(desktop.waitForWindowGone(praise));
    const QImage solved
        = desktop.waitForScreen(area, [&](const QImage& shot) { return isSolved(piecesShown(shot, pieces)); });
    QVERIFY2(!solved.isNull(), "the board does not show the picture assembled");

    QVERIFY(desktop.focus(puzzle));

    // On from the cells to the three buttons, the last of which leads back
    // to the choice, and Escape from there to the menu.
    QStringList back;
    for (int tab = planner.area(); tab < 2; ++tab)
        back << QStringLiteral("Tab");
    back << "Tab"
         << "Tab"
         << "Return";
    QVERIFY(typeKeys(desktop, back));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("Выбери картинку"), 20000), desktop.describe().constData());
    QVERIFY(typeKeys(desktop, {"Escape"}));
    QVERIFY(desktop.waitForWindowGone(puzzle, 20000));
    const quint64 again = desktop.waitForWindow(QStringLiteral("Зернита"), 20000);
    QVERIFY2(again, desktop.describe().constData());
    QVERIFY(desktop.closeWindow(again));
    int status = -1;
    QVERIFY(desktop.waitForExit(10000, &status));
    QCOMPARE(status, 0);
}

void KeysEndToEndTest::pieceMovedByTwoClicks()
{
    Desktop desktop;
    const quint64 menu = startGame(desktop);
    QVERIFY2(menu, desktop.describe().constData());
    QVERIFY(desktop.click(desktop.geometry(menu).topLeft() + kPuzzleButton));
    const quint64 puzzle = desktop.waitForWindow(QStringLiteral("Выбери картинку"), 20000);
    QVERIFY2(puzzle, desktop.describe().constData());
    const QRect area = desktop.geometry(puzzle);
    const QRect choice = QRect(kFirstChoice, QSize(1, 1)).adjusted(-40, -40, 40, 40).translated(area.topLeft());
    QVERIFY(!desktop.waitForScreen(choice, hasDetail, 20000).isNull());
    QVERIFY(desktop.click(area.topLeft() + kFirstChoice));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("Собери картинку"), 20000), desktop.describe().constData());

    auto region = [](const QImage& shot, int cell) { return shot.copy(cellInside(cell)); };
    auto centre = [&](int cell) { return area.topLeft() + cellInside(cell).center(); };
    const QImage dealt = desktop.waitForScreen(
        area, [&](const QImage& shot) { return hasDetail(region(shot, 0)) && hasDetail(region(shot, 12)); });
    QVERIFY2(!dealt.isNull(), "the board shows no pieces");

    // A click on a piece takes it: it shows marked.
    QVERIFY(desktop.click(centre(12)));
    QVERIFY2(
        !desktop.waitForScreen(area, [&](const QImage& shot) { return !same(region(shot, 12), region(dealt, 12)); })
             .isNull(),
        "the piece in hand is not marked");
    // A click on an empty spare cell puts it there.
    QVERIFY(desktop.click(centre(37)));
    const QImage moved = desktop.waitForScreen(area, [&](const QImage& shot) {
        return same(region(shot, 37), region(dealt, 12)) && !same(region(shot, 12), region(dealt, 12));
    });
    QVERIFY2(!moved.isNull(), "the piece did not go to the spare cell by two clicks");
}

QTEST_GUILESS_MAIN(KeysEndToEndTest)
#include "e2e_keys.moc"
