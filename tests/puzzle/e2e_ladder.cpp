// The picture puzzle's sizes as a child, a parent and a teacher meet them: the
// real program on its own X server, played with a real pointer. A child picks
// four pieces by clicking its picture and solves the puzzle by real drags
// until the praise; the choice is kept in a private settings folder and holds
// at the next start; --pieces wins for one run; a school's default in a system
// folder is used; a damaged whole picture leaves the designed size with a
// message naming the file.
#include "assets/TreeLayout.h"
#include "e2e/Desktop.h"
#include "e2e/ScreenMap.h"
#include "pictures/GridCut.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <utility>

namespace {

using screen::cellInside;
using screen::kFirstChoice;
using screen::kPuzzleButton;
using screen::largestDifference;

const QPoint kGenFrame(16, 16);
const QPoint kBoardTopLeft(312, 56);  // in GenFrame
const QSize kWhole(320, 448);

// The middle of size k's small picture on the choice screen (0: four pieces).
QPoint sizePicture(int k)
{
    return kGenFrame + QPoint(289 + 40 * k + 11, 258 + 14);
}

struct Grid {
    int columns;
    int rows;
};

// The inside of a cell of a grid, within its one-pixel border, in the window.
QRect gridCellInside(Grid grid, int cell)
{
    const QRect piece
        = pictures::gridPieceRect(kWhole, grid.columns, grid.rows, cell % grid.columns, cell / grid.columns);
    return QRect(kGenFrame + kBoardTopLeft + piece.topLeft() + QPoint(1, 1), piece.size() - QSize(1, 1));
}

// The first picture of the choice screen as the tree holds it.
QImage firstWholePicture(const QString& executable = Desktop::gameExecutable())
{
    return QImage(QFileInfo(executable).path() + QLatin1Char('/') + layout::relativePath(layout::kPuzzlePictures[0])
                  + QStringLiteral("/0.jpg"))
        .convertToFormat(QImage::Format_RGB32);
}

// Which piece each board cell of the window shows, told from the whole
// picture cut as the game cuts it; 0 for a cell that shows none of them.
std::vector<int> piecesShown(const QImage& window, const QImage& whole, Grid grid)
{
    std::vector<int> shown;
    for (int cell = 0; cell < grid.columns * grid.rows; ++cell) {
        const QRect inside = gridCellInside(grid, cell);
        const QImage region = window.copy(inside);
        int found = 0;
        for (int piece = 1; piece <= grid.columns * grid.rows && !found; ++piece) {
            const QRect home = pictures::gridPieceRect(kWhole, grid.columns, grid.rows, (piece - 1) % grid.columns,
                                                       (piece - 1) / grid.columns);
            if (largestDifference(region, whole.copy(QRect(home.topLeft(), inside.size()))) <= 2)
                found = piece;
        }
        shown.push_back(found);
    }
    return shown;
}

bool isDealtWhole(const std::vector<int>& shown)
{
    std::vector<int> sorted = shown;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != int(i) + 1)
            return false;
    return true;
}

// A private settings folder with the player's file, and one for a school.
class Settings {
public:
    explicit Settings(const QByteArray& player = {}, const QByteArray& school = {})
    {
        write(player_.path(), player);
        write(school_.path(), school);
    }
    void applyTo(Desktop& desktop) const
    {
        desktop.setEnvironment(QStringLiteral("XDG_CONFIG_HOME"), player_.path());
        desktop.setEnvironment(QStringLiteral("XDG_CONFIG_DIRS"), school_.path());
    }
    QByteArray playerFile() const
    {
        QFile file(player_.filePath(QStringLiteral("zernita/zernita.conf")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    static void write(const QString& folder, const QByteArray& text)
    {
        if (text.isEmpty())
            return;
        QDir(folder).mkpath(QStringLiteral("zernita"));
        QFile file(folder + QStringLiteral("/zernita/zernita.conf"));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }

    QTemporaryDir player_, school_;
};

}  // namespace

class LadderEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void fourPiecesChosenSolvedAndRemembered();
    void optionWinsForOneRun();
    void schoolDefaultIsUsed();
    void damagedWholePictureKeepsTheDesignedSize();

private:
    quint64 openChoice(Desktop& desktop);
    // Opens the first picture and waits for its board in this grid; the
    // pieces each cell shows, or none when the board does not show them.
    std::vector<int> openFirstPicture(Desktop& desktop, quint64 puzzle, Grid grid, const QImage& whole);
};

quint64 LadderEndToEndTest::openChoice(Desktop& desktop)
{
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"), 30000);
    if (!menu) {
        qWarning("no menu: %s", desktop.describe().constData());
        return 0;
    }
    const QRect menuArea = desktop.geometry(menu);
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

std::vector<int> LadderEndToEndTest::openFirstPicture(Desktop& desktop, quint64 puzzle, Grid grid, const QImage& whole)
{
    const QRect area = desktop.geometry(puzzle);
    if (!desktop.click(area.topLeft() + kFirstChoice)
        || !desktop.waitForWindow(QStringLiteral("Собери картинку"), 20000))
        return {};
    std::vector<int> dealt;
    const QImage board = desktop.waitForScreen(
        area,
        [&](const QImage& shot) {
            dealt = piecesShown(shot, whole, grid);
            return isDealtWhole(dealt);
        },
        20000);
    if (board.isNull()) {
        qWarning("the board does not show the %d pieces of the picture", grid.columns * grid.rows);
        return {};
    }
    return dealt;
}

void LadderEndToEndTest::fourPiecesChosenSolvedAndRemembered()
{
    const QImage whole = firstWholePicture();
    QCOMPARE(whole.size(), kWhole);
    const Settings settings;
    {
        Desktop desktop;
        QVERIFY(desktop.isReady());
        settings.applyTo(desktop);
        QVERIFY(desktop.launch());
        const quint64 puzzle = openChoice(desktop);
        QVERIFY2(puzzle, "the choice screen did not open");
        const QRect area = desktop.geometry(puzzle);

        // The picture of four pieces: the mark comes to it.
        const QRect four = QRect(sizePicture(0) - QPoint(9, 12), QSize(18, 24)).translated(area.topLeft());
        const QImage before = desktop.waitForScreen(four, hasDetail, 20000);
        QVERIFY2(!before.isNull(), "the sizes do not show on the choice screen");
        QVERIFY(desktop.click(area.topLeft() + sizePicture(0)));
        QVERIFY2(!desktop.waitForScreen(four, [&](const QImage& now) { return largestDifference(now, before) > 40; })
                      .isNull(),
                 "the four pieces' picture is not marked");

        std::vector<int> dealt = openFirstPicture(desktop, puzzle, {2, 2}, whole);
        QVERIFY2(dealt.size() == 4, desktop.describe().constData());
        QVERIFY(!std::is_sorted(dealt.begin(), dealt.end()));

        // Solved by real drags: a stranger waits in spare cell 35 while each
        // piece goes home, following the cycle back to it. Every drag waits
        // until the board shows its move.
        const auto centre = [&](QRect inside) { return area.topLeft() + inside.center(); };
        const auto place = [&](int cell) { return cell < 0 ? cellInside(35) : gridCellInside({2, 2}, cell); };
        std::vector<int> board = dealt;
        const auto dragged = [&](int from, int to) {
            if (!desktop.drag(centre(place(from)), centre(place(to))))
                return false;
            return !desktop
                        .waitForScreen(area,
                                       [&](const QImage& shot) {
                                           return piecesShown(shot, whole, {2, 2}) == board;
                                       })
                        .isNull();
        };
        int waiting = 0;  // the piece in the spare cell
        for (int cell = 0; cell < 4; ++cell) {
            if (board[std::size_t(cell)] == cell + 1)
                continue;
            waiting = std::exchange(board[std::size_t(cell)], 0);
            QVERIFY2(dragged(cell, -1), "a piece did not go to the spare cell");
            int empty = cell;
            while (empty >= 0) {
                if (waiting == empty + 1) {
                    board[std::size_t(empty)] = std::exchange(waiting, 0);
                    const bool last = std::is_sorted(board.begin(), board.end()) && board.front() == 1;
                    if (last) {
                        // The last drag brings the praise, which covers the board.
                        QVERIFY(desktop.drag(centre(place(-1)), centre(place(empty))));
                        break;
                    }
                    QVERIFY2(dragged(-1, empty), "the waiting piece did not go home");
                    break;
                }
                const int from = int(std::find(board.begin(), board.end(), empty + 1) - board.begin());
                board[std::size_t(empty)] = std::exchange(board[std::size_t(from)], 0);
                const bool last = waiting == 0 && std::is_sorted(board.begin(), board.end()) && board.front() == 1;
                if (last) {
                    QVERIFY(desktop.drag(centre(place(from)), centre(place(empty))));
                    break;
                }
                QVERIFY2(dragged(from, empty), "a piece did not go home");
                empty = from;
            }
        }
        const quint64 praise = desktop.waitForWindow(QStringLiteral("Зернита"), 20000);
        QVERIFY2(praise, desktop.describe().constData());
        QVERIFY(desktop.focus(praise));
        QVERIFY(desktop.key(QStringLiteral("Return")));  // No: the board stays
        QVERIFY(desktop.waitForWindowGone(praise));
        QVERIFY2(settings.playerFile().contains("pieces=4"), settings.playerFile().constData());
        QVERIFY(desktop.closeWindow(puzzle));
        QVERIFY(desktop.waitForWindowGone(puzzle));
        const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"), 20000);
        QVERIFY(menu);
        QVERIFY(desktop.closeWindow(menu));
        int status = -1;
        QVERIFY(desktop.waitForExit(10000, &status));
        QCOMPARE(status, 0);
    }
    // The next start remembers the choice.
    Desktop desktop;
    QVERIFY(desktop.isReady());
    settings.applyTo(desktop);
    QVERIFY(desktop.launch());
    const quint64 puzzle = openChoice(desktop);
    QVERIFY(puzzle);
    QCOMPARE(openFirstPicture(desktop, puzzle, {2, 2}, whole).size(), std::size_t(4));
}

void LadderEndToEndTest::optionWinsForOneRun()
{
    const Settings settings("[General]\npieces=4\n");
    Desktop desktop;
    QVERIFY(desktop.isReady());
    settings.applyTo(desktop);
    QVERIFY(desktop.launch(Desktop::gameExecutable(), {QStringLiteral("--pieces"), QStringLiteral("6")}));
    const quint64 puzzle = openChoice(desktop);
    QVERIFY(puzzle);
    QCOMPARE(openFirstPicture(desktop, puzzle, {2, 3}, firstWholePicture()).size(), std::size_t(6));
    // The run's size is not written over the child's choice.
    QVERIFY(settings.playerFile().contains("pieces=4"));
}

void LadderEndToEndTest::schoolDefaultIsUsed()
{
    const Settings settings({}, "[General]\npieces=12\n");
    Desktop desktop;
    QVERIFY(desktop.isReady());
    settings.applyTo(desktop);
    QVERIFY(desktop.launch());
    const quint64 puzzle = openChoice(desktop);
    QVERIFY(puzzle);
    QCOMPARE(openFirstPicture(desktop, puzzle, {3, 4}, firstWholePicture()).size(), std::size_t(12));
}

void LadderEndToEndTest::damagedWholePictureKeepsTheDesignedSize()
{
    GameCopy game;
    const QString whole = game.file(layout::relativePath(layout::kPuzzlePictures[0]) + QStringLiteral("/0.jpg"));
    QFile file(whole);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4000, 'Z'));
    file.close();
    const Settings settings("[General]\npieces=4\n");

    Desktop desktop;
    QVERIFY(desktop.isReady());
    settings.applyTo(desktop);
    QVERIFY(desktop.launch(game.executable()));
    const quint64 puzzle = openChoice(desktop);  // its second picture shows
    QVERIFY2(puzzle, "the choice screen must open without the first whole picture");
    const QRect area = desktop.geometry(puzzle);
    QVERIFY(desktop.click(area.topLeft() + kFirstChoice));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("Собери картинку"), 20000), desktop.describe().constData());
    // The 35 designed cells show pieces: the last row's too.
    const QImage board = desktop.waitForScreen(area, [&](const QImage& shot) {
        for (int cell = 0; cell < 35; ++cell)
            if (!hasDetail(shot.copy(cellInside(cell))))
                return false;
        return true;
    });
    QVERIFY2(!board.isNull(), "the board does not show the 35 pieces");
    // What the game said, whole once it has ended.
    QVERIFY(desktop.closeWindow(puzzle));
    QVERIFY(desktop.waitForWindowGone(puzzle));
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"), 20000);
    QVERIFY(menu);
    QVERIFY(desktop.closeWindow(menu));
    int status = -1;
    QVERIFY(desktop.waitForExit(10000, &status));
    QCOMPARE(status, 0);
    const QString said = QString::fromLocal8Bit(desktop.standardError());
    QVERIFY2(said.contains(QDir::toNativeSeparators(QFileInfo(whole).absoluteFilePath()))
                 && said.contains(QStringLiteral("только из 35 кусочков")),
             qPrintable(said));
}

QTEST_GUILESS_MAIN(LadderEndToEndTest)
#include "e2e_ladder.moc"
