// The one view of a puzzle round on a window's cells: what the cells show of
// a deal and of the assembled view, the picture travelling with its piece,
// and a drop, a key and a click each making the round's one move.
#include "game/Round.h"
#include "support/PictureMoves.h"
#include "support/Scripted.h"
#include "toolkit/cells/CellKeys.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/cells/DragDrop.h"
#include "toolkit/cells/RoundView.h"

#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <random>

using game::Grid;
using game::MoveOutcome;
using game::Round;
using toolkit::ImageCell;
using toolkit::RoundView;

Q_DECLARE_METATYPE(Grid)

namespace {

constexpr Grid kPicturePuzzle{5, 7, 8};

QList<int> range(int from, int to)  // inclusive, either direction
{
    QList<int> numbers;
    for (int n = from; from <= to ? n <= to : n >= to; n += from <= to ? 1 : -1)
        numbers << n;
    return numbers;
}

// A round on cells of a window of its own. Each piece's picture is a tiny
// pixmap of its own, so that a cell's picture tells which piece it shows,
// and every picture the view asks for is counted.
struct Board {
    explicit Board(Grid grid, int firstIndex = 0) : round(grid)
    {
        window.resize(60 * 8, 60 * 8);
        for (int n = 0; n < round.cellCount(); ++n) {
            auto* cell = new ImageCell(firstIndex + n, &window);
            cell->setGeometry(60 * (n % 8), 60 * (n / 8), 58, 58);
            cells << cell;
        }
        view = new RoundView(round,
                             {
                                 .cellAt = [this](int n) { return cells[n]; },
                                 .spareColumns = 2,
                                 .pieceArt =
                                     [this](int piece) {
                                         ++picturesMade;
                                         return toolkit::Artwork(art(piece));
                                     },
                                 .moved = [this](int index) { lastMoveTo = index; },
                             },
                             &window);
        window.show();
    }
    ~Board() { toolkit::DragArray::setReleaseScript({}); }

    void deal(const QList<int>& draws)
    {
        random.then(ShuffleRange{1, round.pieceCount() - 1}, draws);
        round.deal(random, matchCount);
        view->showRound();
    }
    void dealInOrder() { deal(range(1, round.pieceCount() - 1) << 1); }

    QPixmap art(int piece)
    {
        if (!arts.contains(piece)) {
            QPixmap picture(2, 2);
            picture.fill(QColor(piece, 255 - piece, 0));
            arts.insert(piece, picture);
            pieceOf.insert(picture.cacheKey(), piece);
        }
        return arts.value(piece);
    }
    // The piece whose picture a cell shows, 0 for none, −1 for a picture of no piece.
    int shown(int cell) const
    {
        return cells[cell]->isEmpty() ? 0 : pieceOf.value(cells[cell]->picture().cacheKey(), -1);
    }
    bool showsTheRound(QString* problem) const
    {
        for (int cell = 0; cell < round.cellCount(); ++cell) {
            if (shown(cell) != round.piece(cell)) {
                *problem = QStringLiteral("cell %1 holds piece %2 but shows %3")
                               .arg(cell)
                               .arg(round.piece(cell))
                               .arg(shown(cell));
                return false;
            }
        }
        return true;
    }

    Round round;
    ScriptedRandom random;
    std::int16_t matchCount = 0;
    QWidget window;
    QList<ImageCell*> cells;
    QPointer<RoundView> view;
    QHash<int, QPixmap> arts;
    QHash<qint64, int> pieceOf;
    int picturesMade = 0;
    int lastMoveTo = -1;
};

void press(QWidget* cell)
{
    const QPointF local = QRectF(cell->rect()).center();
    QMouseEvent event(QEvent::MouseButtonPress, local, cell->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(cell, &event);
}

void key(QWidget* cell, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(cell, &event);
}

// A move from one cell to another as the player makes it: a drag let go over
// the target, Space on the source and on the target, or a click on each (a
// press let go where it began).
void play(Board& b, const QString& input, int from, int to)
{
    if (input == QLatin1String("drop")) {
        toolkit::DragArray::setReleaseScript([&b, to](toolkit::Cell*) { return b.cells[to]; });
        press(b.cells[from]);
    } else if (input == QLatin1String("key")) {
        b.view->keys()->placeCursor(from);
        key(b.cells[from], Qt::Key_Space);
        b.view->keys()->placeCursor(to);
        key(b.cells[to], Qt::Key_Space);
    } else {
        toolkit::DragArray::setReleaseScript([](toolkit::Cell* source) { return source; });
        press(b.cells[from]);
        press(b.cells[to]);
    }
    toolkit::DragArray::setReleaseScript({});
}

}  // namespace

class RoundViewTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheRound_data();
    void showsTheRound();
    void movesCarryThePicture_data();
    void movesCarryThePicture();
    void everyInputMakesTheSameMove_data();
    void everyInputMakesTheSameMove();
    void aDragFromAnotherBoardMovesNothing();
    void longRandomSessionKeepsThePicturesOnThePieces();
};

void RoundViewTest::showsTheRound_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::newRow("picture puzzle, 5 x 7") << kPicturePuzzle;
    QTest::newRow("story puzzle, 5 x 5") << Grid{5, 5, 4};
    QTest::newRow("the smallest, 2 x 2") << Grid{2, 2, 2};
    QTest::newRow("3 x 4") << Grid{3, 4, 4};
}

// A deal and the assembled view draw every cell from the round: each board
// cell its piece's picture, each spare cell none, even after moves.
void RoundViewTest::showsTheRound()
{
    QFETCH(Grid, grid);
    Board b(grid);
    b.deal(QList<int>(grid.pieces(), 2));
    QString problem;
    QVERIFY2(b.showsTheRound(&problem), qPrintable(problem));
    QCOMPARE(b.picturesMade, grid.pieces());

    QCOMPARE(b.view->move(0, grid.pieces()), MoveOutcome::Moved);
    b.round.assemble();
    b.view->showRound();
    QVERIFY2(b.showsTheRound(&problem), qPrintable(problem));
    for (int cell = 0; cell < grid.pieces(); ++cell)
        QCOMPARE(b.shown(cell), cell + 1);
}

void RoundViewTest::movesCarryThePicture_data()
{
    picture_moves::addRows();
}

void RoundViewTest::movesCarryThePicture()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(MoveOutcome, outcome);

    Board b(kPicturePuzzle);
    b.dealInOrder();
    QCOMPARE(b.view->move(34, 36), MoveOutcome::Moved);
    const Round::Pieces before = b.round.CellPieces();
    const qint64 picture = b.cells[from]->picture().cacheKey();
    const int made = b.picturesMade;
    QSignalSpy moves(b.view.data(), &RoundView::pieceMoved);
    QSignalSpy completions(b.view.data(), &RoundView::completed);

    QCOMPARE(b.view->move(from, to), outcome);
    QString problem;
    QVERIFY2(b.showsTheRound(&problem), qPrintable(problem));
    QCOMPARE(completions.size(), outcome == MoveOutcome::Completed ? 1 : 0);
    // The picture itself travels: no picture is made for a move.
    QCOMPARE(b.picturesMade, made);
    if (outcome == MoveOutcome::Refused) {
        QVERIFY(b.round.CellPieces() == before);
        QCOMPARE(moves.size(), 0);
        QCOMPARE(b.lastMoveTo, 36);
        return;
    }
    QCOMPARE(b.cells[to]->picture().cacheKey(), picture);
    QVERIFY(b.cells[from]->isEmpty());
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves[0], (QList<QVariant>{from, to, QVariant::fromValue(outcome)}));
    QCOMPARE(b.lastMoveTo, to);
}

void RoundViewTest::everyInputMakesTheSameMove_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("a drop") << QStringLiteral("drop");
    QTest::newRow("the keys") << QStringLiteral("key");
    QTest::newRow("two clicks") << QStringLiteral("click");
}

// The same three moves by each input: a piece out, a refusal onto a full
// cell, the piece home. Each asks the round's one move and ends the same way,
// with the completion reported once, and the cells' own numbers (here from
// 1, as the song task counts them) for the place of the last move.
void RoundViewTest::everyInputMakesTheSameMove()
{
    QFETCH(QString, input);
    Board b({5, 5, 4}, 1);
    b.dealInOrder();
    QSignalSpy moves(b.view.data(), &RoundView::pieceMoved);
    QSignalSpy completions(b.view.data(), &RoundView::completed);
    const qint64 picture = b.cells[24]->picture().cacheKey();

    play(b, input, 24, 26);
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves[0], (QList<QVariant>{24, 26, QVariant::fromValue(MoveOutcome::Moved)}));
    QCOMPARE(b.round.piece(26), 25);
    QVERIFY(b.round.isEmpty(24));
    QCOMPARE(b.cells[26]->picture().cacheKey(), picture);
    QVERIFY(b.cells[24]->isEmpty());
    QCOMPARE(b.lastMoveTo, 27);
    QVERIFY(!b.round.AllRight);

    const Round::Pieces before = b.round.CellPieces();
    play(b, input, 26, 3);
    b.view->putBack();
    QCOMPARE(moves.size(), 1);
    QVERIFY(b.round.CellPieces() == before);
    QCOMPARE(b.lastMoveTo, 27);

    play(b, input, 26, 24);
    QCOMPARE(moves.size(), 2);
    QCOMPARE(moves[1], (QList<QVariant>{26, 24, QVariant::fromValue(MoveOutcome::Completed)}));
    QCOMPARE(completions.size(), 1);
    QVERIFY(b.round.AllRight);
    QCOMPARE(b.cells[24]->picture().cacheKey(), picture);
    QString problem;
    QVERIFY2(b.showsTheRound(&problem), qPrintable(problem));
}

// A piece dragged from the cells of another board is not this round's: it
// moves nothing here.
void RoundViewTest::aDragFromAnotherBoardMovesNothing()
{
    Board b(kPicturePuzzle);
    b.dealInOrder();
    QSignalSpy moves(b.view.data(), &RoundView::pieceMoved);
    Board other(kPicturePuzzle);
    other.deal(QList<int>(35, 9));
    toolkit::DragArray::setReleaseScript([&b](toolkit::Cell*) { return b.cells[40]; });
    press(other.cells[0]);  // piece 9 of a board that is not this one
    toolkit::DragArray::setReleaseScript({});
    QCOMPARE(moves.size(), 0);
    QVERIFY(b.round.isEmpty(40));
    QVERIFY(b.cells[40]->isEmpty());
}

// Thousands of moves, legal and not, with the occasional new deal and
// assembled view: after every step the cells show exactly the pieces the
// round holds.
void RoundViewTest::longRandomSessionKeepsThePicturesOnThePieces()
{
    Board b(kPicturePuzzle);
    b.random = ScriptedRandom(1);  // every deal after the first is free
    std::mt19937 engine(77);
    auto number = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(engine); };
    QSignalSpy completions(b.view.data(), &RoundView::completed);

    b.deal(QList<int>(35, 7));
    int completed = 0;
    for (int step = 0; step < 5000; ++step) {
        const int kind = number(0, 99);
        if (kind < 1) {
            b.round.deal(b.random, b.matchCount);
            b.view->showRound();
        } else if (kind < 2) {
            b.round.assemble();
            b.view->showRound();
        } else {
            int from = number(0, b.round.cellCount() - 1);
            int to = number(0, b.round.cellCount() - 1);
            // Half the moves take a piece home when its home is free.
            const int piece = b.round.piece(from);
            if (kind < 50 && piece && b.round.isEmpty(piece - 1))
                to = piece - 1;
            completed += b.view->move(from, to) == MoveOutcome::Completed ? 1 : 0;
        }
        QString problem;
        QVERIFY2(b.showsTheRound(&problem), qPrintable(QStringLiteral("step %1: ").arg(step) + problem));
        QCOMPARE(b.round.AllRight, b.round.isComplete());
    }
    qInfo("moves that completed the picture: %d", completed);
    QVERIFY(completed > 0);
    QCOMPARE(completions.size(), completed);
}

QTEST_MAIN(RoundViewTest)
#include "test_round_view.moc"
