// The game on a family's full-HD screen: opened full screen, played with a
// real pointer at the scaled places, switched with F11 and started again
// with the choice remembered; and at the desktop's own double scale. The
// pieces on the screen are compared with the tree's pictures to see that
// the double-size ones are drawn.
#include "assets/TreeLayout.h"
#include "e2e/Desktop.h"
#include "e2e/ScreenMap.h"
#include "toolkit/forms/Twips.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using toolkit::StageFit;
using toolkit::TwipRect;

namespace {

const QSize kMenuDesign(598, 397);
const QSize kPuzzleDesign(792, 573);

// How a window whose client area is `area` shows its design: fitted into a
// full screen, or at the desktop's own scale in the design's window.
StageFit shown(QSize design, const QRect& area, bool fullScreen, double desktopScale)
{
    return fullScreen ? toolkit::fitDesign(design, area.size())
                      : StageFit{desktopScale, QRect(QPoint(), design * desktopScale)};
}

// A point of a window's design, on the screen, for a window whose client
// area lies at `area` and shows the design at `fit`.
QPoint onScreen(const QRect& area, const StageFit& fit, QPointF designPoint)
{
    return area.topLeft() + fit.stage.topLeft() + (designPoint * fit.scale).toPoint();
}

// The board cell p1(i) in the window's client area: inside the frame
// GenFrame, 240 twips from the corner, the cells as the design places them.
QRect cellInArea(const StageFit& fit, int i)
{
    const QRect inside = screen::cellInside(i);
    const QPoint frame(240, 240);
    const TwipRect twips{frame.x() + (inside.left() - 17) * 15, frame.y() + (inside.top() - 17) * 15, 975, 975};
    return twips.pixels(fit.scale).translated(fit.stage.topLeft());
}

// The part of a cell where the piece shows whatever the borders' widths:
// from just inside its corner, as large as a piece at this scale less a
// margin.
QRect pieceArea(const QRect& cell, const StageFit& fit)
{
    const int side = int(64 * fit.scale) - 6;
    return QRect(cell.topLeft() + QPoint(4, 4), QSize(side, side));
}

QString pieceFile(int n, bool twice)
{
    return QStringLiteral(ZERNITA_BIN_DIR "/") + layout::relativePath(layout::kPuzzlePictures[0])
           + QStringLiteral("/%1%2.jpg").arg(n).arg(twice ? QStringLiteral("@2x") : QString());
}

// How far a shown piece is from a picture file enlarged or reduced to its
// size on the screen: the mean channel difference over the piece's area.
double distance(const QImage& shown, const QString& file, const StageFit& fit)
{
    QImage picture(file);
    if (picture.isNull())
        return 1e9;
    const QSize onScreenSize = (QSizeF(64, 64) * fit.scale).toSize();
    picture = picture.scaled(onScreenSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .copy(QRect(QPoint(2, 2), shown.size()))
                  .convertToFormat(QImage::Format_RGB32);
    qint64 sum = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            sum += screen::channelDifference(shown.pixel(x, y), picture.pixel(x, y));
    return double(sum) / (shown.width() * shown.height());
}

}  // namespace

class FullScreenEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void playsFullScreenAndRemembersTheChoice();
    void theDesktopsDoubleScaleDrawsTheDoubleSizePictures();

private:
    // Opens the puzzle's board from the menu at the given scale of the
    // menu and the puzzle; returns the puzzle window, or 0.
    quint64 openBoard(Desktop& desktop, bool fullScreen, double desktopScale);
    // Checks that the pieces of the first row show their double-size pictures.
    void piecesAreSharp(Desktop& desktop, quint64 puzzle, const StageFit& fit);
};

quint64 FullScreenEndToEndTest::openBoard(Desktop& desktop, bool fullScreen, double desktopScale)
{
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"), 30000);
    if (!menu)
        return 0;
    const QRect menuArea = desktop.geometry(menu);
    const StageFit menuFit = shown(kMenuDesign, menuArea, fullScreen, desktopScale);
    if (desktop.waitForScreen(menuArea, hasDetail, 20000).isNull()
        || !desktop.click(onScreen(menuArea, menuFit, screen::kPuzzleButton)))
        return 0;
    const quint64 puzzle = desktop.waitForWindow(QStringLiteral("Выбери картинку"), 20000);
    if (!puzzle)
        return 0;
    const QRect area = desktop.geometry(puzzle);
    const StageFit fit = shown(kPuzzleDesign, area, fullScreen, desktopScale);
    const QRect firstChoice = QRect(onScreen(area, fit, screen::kFirstChoice), QSize(1, 1)).adjusted(-40, -40, 40, 40);
    if (desktop.waitForScreen(firstChoice, hasDetail, 20000).isNull()
        || !desktop.click(onScreen(area, fit, screen::kFirstChoice)))
        return 0;
    if (!desktop.waitForWindow(QStringLiteral("Собери картинку"), 20000))
        return 0;
    const QImage dealt = desktop.waitForScreen(area, [&](const QImage& board) {
        return hasDetail(board.copy(pieceArea(cellInArea(fit, 0), fit)))
               && hasDetail(board.copy(pieceArea(cellInArea(fit, 4), fit)));
    });
    return dealt.isNull() ? 0 : puzzle;
}

void FullScreenEndToEndTest::piecesAreSharp(Desktop& desktop, quint64 puzzle, const StageFit& fit)
{
    const QImage board = desktop.screenshot().copy(desktop.geometry(puzzle)).convertToFormat(QImage::Format_RGB32);
    for (int cell = 0; cell < 5; ++cell) {
        const QImage shown = board.copy(pieceArea(cellInArea(fit, cell), fit));
        // The deal is the game's own: the piece shown is the one its
        // double-size picture matches best.
        int best = 0;
        double bestTwice = 1e9;
        for (int n = 1; n <= 35; ++n)
            if (const double d = distance(shown, pieceFile(n, true), fit); d < bestTwice) {
                bestTwice = d;
                best = n;
            }
        const double small = distance(shown, pieceFile(best, false), fit);
        QVERIFY2(bestTwice < small,
                 qPrintable(QStringLiteral("cell %1 shows piece %2 %3 from its double-size picture and %4 from "
                                           "its small one enlarged")
                                .arg(cell)
                                .arg(best)
                                .arg(bestTwice)
                                .arg(small)));
    }
}

void FullScreenEndToEndTest::playsFullScreenAndRemembersTheChoice()
{
    QTemporaryDir settings;
    const QSize screenSize(1920, 1080);
    Desktop desktop(screenSize);
    QVERIFY(desktop.isReady());
    desktop.setEnvironment(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    QVERIFY(desktop.launch(Desktop::gameExecutable(), {QStringLiteral("--full-screen")}));
    const quint64 puzzle = openBoard(desktop, true, 1.0);
    QVERIFY2(puzzle, desktop.describe().constData());
    const QRect area = desktop.geometry(puzzle);
    QCOMPARE(area, QRect(QPoint(), screenSize));
    const StageFit fit = toolkit::fitDesign(kPuzzleDesign, screenSize);
    piecesAreSharp(desktop, puzzle, fit);

    // A real drag at the scaled places: board cell 0 into spare cell 35.
    const QImage dealt = desktop.screenshot().copy(area);
    auto piece = [&](const QImage& board, int cell) { return board.copy(pieceArea(cellInArea(fit, cell), fit)); };
    QVERIFY(desktop.drag(area.topLeft() + cellInArea(fit, 0).center(), area.topLeft() + cellInArea(fit, 35).center()));
    const QImage moved = desktop.waitForScreen(area, [&](const QImage& board) {
        return screen::largestDifference(piece(board, 35), piece(dealt, 0)) <= 2
               && screen::largestDifference(piece(board, 0), piece(dealt, 0)) > 40;
    });
    QVERIFY2(!moved.isNull(), "the piece does not show in the spare cell, or the board cell still shows it");

    // F11: the design's window, and back to the full screen.
    QVERIFY(desktop.focus(puzzle));
    QVERIFY(desktop.key(QStringLiteral("F11")));
    QTRY_COMPARE_WITH_TIMEOUT(desktop.geometry(puzzle).size(), kPuzzleDesign, 10000);
    QVERIFY(desktop.key(QStringLiteral("F11")));
    QTRY_COMPARE_WITH_TIMEOUT(desktop.geometry(puzzle), QRect(QPoint(), screenSize), 10000);
    QVERIFY(desktop.closeWindow(puzzle));
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"), 20000);
    QVERIFY(menu);
    QCOMPARE(desktop.geometry(menu), QRect(QPoint(), screenSize));
    QVERIFY(desktop.closeWindow(menu));
    int status = -1;
    QVERIFY(desktop.waitForExit(10000, &status));
    QCOMPARE(status, 0);

    // The last F11 chose the full screen: the next start remembers it, and
    // --window wins over it for one run.
    QFile file(settings.filePath(QStringLiteral("zernita/zernita.conf")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.readAll().contains("fullScreen=true"), "the choice was not written to the settings file");
    struct Start {
        QStringList arguments;
        QSize menu;
    };
    for (const Start& start : {Start{{}, screenSize}, Start{{QStringLiteral("--window")}, kMenuDesign}}) {
        QVERIFY(desktop.launch(Desktop::gameExecutable(), start.arguments));
        const quint64 again = desktop.waitForWindow(QStringLiteral("Зернита"), 30000);
        QVERIFY2(again, desktop.describe().constData());
        QTRY_COMPARE_WITH_TIMEOUT(desktop.geometry(again).size(), start.menu, 10000);
        QVERIFY(desktop.closeWindow(again));
        QVERIFY(desktop.waitForExit(10000, &status));
    }
}

void FullScreenEndToEndTest::theDesktopsDoubleScaleDrawsTheDoubleSizePictures()
{
    // Room for the puzzle's window at twice its size.
    Desktop desktop(QSize(2560, 1440));
    QVERIFY(desktop.isReady());
    desktop.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    QVERIFY(desktop.launch());
    const quint64 puzzle = openBoard(desktop, false, 2.0);
    QVERIFY2(puzzle, desktop.describe().constData());
    QCOMPARE(desktop.geometry(puzzle).size(), kPuzzleDesign * 2);
    piecesAreSharp(desktop, puzzle, shown(kPuzzleDesign, desktop.geometry(puzzle), false, 2.0));
}

QTEST_GUILESS_MAIN(FullScreenEndToEndTest)
#include "e2e_full_screen.moc"
