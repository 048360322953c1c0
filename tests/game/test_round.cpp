// The one round of both puzzles: the picture puzzle's 35 board cells and 8
// spare cells and the cup puzzle's 25 and 4 in worked detail, and every grid
// from 2 × 2 to 5 × 7 for what a round promises at any size.
#include "game/Round.h"
#include "support/Scripted.h"

#include <QtTest>

#include <random>
#include <set>
#include <stdexcept>

using game::Grid;
using game::MoveOutcome;
using game::Round;

Q_DECLARE_METATYPE(MoveOutcome)
Q_DECLARE_METATYPE(Grid)

namespace {

constexpr Grid kPicturePuzzle{5, 7, 8};
constexpr Grid kCupPuzzle{5, 5, 4};

// The draws of a deal: Int(r × (n − 1)) + 1.
ShuffleRange dealDraws(const Grid& grid)
{
    return {1, grid.pieces() - 1};
}

Grid shapeNamed(const QString& name)
{
    return name == QLatin1String("picture") ? kPicturePuzzle : kCupPuzzle;
}

QList<int> range(int from, int to)  // inclusive, either direction
{
    QList<int> numbers;
    for (int n = from; from <= to ? n <= to : n >= to; n += from <= to ? 1 : -1)
        numbers << n;
    return numbers;
}

QList<int> repeat(int number, int times)
{
    return QList<int>(times, number);
}

QList<int> boardOf(const Round& board)
{
    return QList<int>(board.CellPieces().begin(), board.CellPieces().begin() + board.pieceCount());
}

QList<int> sparesOf(const Round& board)
{
    return QList<int>(board.CellPieces().begin() + board.pieceCount(), board.CellPieces().end());
}

// What a deal promises, worked out on its own from the draws: the first draw
// of each number keeps its place, and the numbers never drawn fill the places
// of the repeats, smallest first, from left to right.
QList<int> expectedDeal(const QList<int>& draws)
{
    QList<int> cells = draws;
    std::set<int> seen;
    QList<int> repeats;
    for (int i = 0; i < draws.size(); ++i) {
        if (!seen.insert(draws[i]).second)
            repeats << i;
    }
    QList<int> missing;
    for (int n = 1; n <= draws.size(); ++n) {
        if (!seen.count(n))
            missing << n;
    }
    Q_ASSERT(missing.size() == repeats.size());
    for (int k = 0; k < repeats.size(); ++k)
        cells[repeats[k]] = missing[k];
    return cells;
}

// Every piece in exactly one cell, and every other cell empty.
bool holdsEveryPieceOnce(const Round& board, QString* problem)
{
    const int pieces = board.pieceCount();
    QList<int> count(pieces + 1, 0);
    for (int cell = 0; cell < board.cellCount(); ++cell) {
        const int piece = board.piece(cell);
        if (piece < 0 || piece > pieces) {
            *problem = QStringLiteral("cell %1 holds %2").arg(cell).arg(piece);
            return false;
        }
        ++count[piece];
    }
    if (count[0] != board.spareCount()) {
        *problem = QStringLiteral("%1 empty cells").arg(count[0]);
        return false;
    }
    for (int n = 1; n <= pieces; ++n) {
        if (count[n] != 1) {
            *problem = QStringLiteral("piece %1 lies in %2 cells").arg(n).arg(count[n]);
            return false;
        }
    }
    return true;
}

struct Fixture {
    explicit Fixture(const QString& shape) : board(shapeNamed(shape)) {}
    explicit Fixture(Grid grid) : board(grid) {}

    int firstSpare() const { return board.pieceCount(); }
    int lastBoardCell() const { return board.pieceCount() - 1; }
    void deal(const QList<int>& draws)
    {
        random.then(dealDraws(board.grid()), draws);
        board.deal(random, matchCount);
    }
    // Every piece at home: draws 1 … n − 1 and a repeat leave the last piece
    // to the repair, which puts it in the last cell.
    void dealInOrder() { deal(range(1, lastBoardCell()) << 1); }

    Round board;
    ScriptedRandom random;
    std::int16_t matchCount = 0;
};

void addShapeRows()
{
    QTest::addColumn<QString>("shape");
    QTest::newRow("picture puzzle") << QStringLiteral("picture");
    QTest::newRow("cup puzzle") << QStringLiteral("cup");
}

// Every grid a puzzle may be cut into, each with as many spare cells as it has
// rows, so that the spare cells vary too.
void addGridRows()
{
    QTest::addColumn<Grid>("grid");
    for (int columns = Grid::kFewestColumns; columns <= Grid::kMostColumns; ++columns) {
        for (int rows = Grid::kFewestRows; rows <= Grid::kMostRows; ++rows)
            QTest::addRow("%d x %d", columns, rows) << Grid{columns, rows, rows};
    }
}

}  // namespace

class RoundTest : public QObject {
    Q_OBJECT
private slots:
    void workedDeals_data();
    void workedDeals();
    void dealsFromAnyDraws_data() { addShapeRows(); }
    void dealsFromAnyDraws();
    void dealEmptiesTheSpareCells_data() { addShapeRows(); }
    void dealEmptiesTheSpareCells();

    void moves_data();
    void moves();
    void check_data();
    void check();
    void completionIsReportedOnce_data() { addShapeRows(); }
    void completionIsReportedOnce();
    void assembledViewSolvesAnyBoard_data() { addShapeRows(); }
    void assembledViewSolvesAnyBoard();

    void longRandomSessionKeepsTheRules_data() { addShapeRows(); }
    void longRandomSessionKeepsTheRules();

    void anyGridDealsEveryPieceOnce_data() { addGridRows(); }
    void anyGridDealsEveryPieceOnce();
    void anyGridHasEachPieceAtHomeInItsCell_data() { addGridRows(); }
    void anyGridHasEachPieceAtHomeInItsCell();
    void anyGridMovesAndCompletes_data() { addGridRows(); }
    void anyGridMovesAndCompletes();
    void anyGridAssembles_data() { addGridRows(); }
    void anyGridAssembles();
    void gridsPastTheLimitsAreRefused_data();
    void gridsPastTheLimitsAreRefused();
};

void RoundTest::workedDeals_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QList<int>>("cells");

    const QString picture = QStringLiteral("picture");
    QTest::newRow("picture: 35 draws of 7")
        << picture << repeat(7, 35) << (QList<int>{7} << range(1, 6) << range(8, 35));
    for (int last : {1, 17, 34})
        QTest::addRow("picture: 1 … 34, then %d", last) << picture << (range(1, 34) << last) << range(1, 35);
    QTest::newRow("picture: 34 … 1, then 1") << picture << (range(34, 1) << 1) << (range(34, 1) << 35);
    // The rest draw only 9, so the third cell gets the smallest number no draw produced.
    QTest::newRow("picture: 5, 9, 5, then 9s") << picture << (QList<int>{5, 9, 5} << repeat(9, 32))
                                               << (QList<int>{5, 9, 1, 2, 3, 4, 6, 7, 8} << range(10, 35));
    // Every other number is drawn once, so only 35 is missing.
    QList<int> others = range(1, 34);
    others.removeOne(5);
    others.removeOne(9);
    QTest::newRow("picture: 5, 9, 5, then the others")
        << picture << (QList<int>{5, 9, 5} << others) << (QList<int>{5, 9, 35} << others);

    const QString cup = QStringLiteral("cup");
    QTest::newRow("cup: 25 sevens") << cup << repeat(7, 25) << (QList<int>{7} << range(1, 6) << range(8, 25));
    QTest::newRow("cup: 1 … 24, then 24") << cup << (range(1, 24) << 24) << range(1, 25);
    QTest::newRow("cup: 24 … 1, then 1") << cup << (range(24, 1) << 1) << (range(24, 1) << 25);
    // The first repeat gets the smallest missing piece, the last one the last piece.
    QTest::newRow("cup: 3, 3, 4 … 24, 2, 2")
        << cup << (QList<int>{3, 3} << range(4, 24) << 2 << 2) << (QList<int>{3, 1} << range(4, 24) << 2 << 25);
}

void RoundTest::workedDeals()
{
    QFETCH(QString, shape);
    QFETCH(QList<int>, draws);
    QFETCH(QList<int>, cells);

    Fixture f(shape);
    QCOMPARE(draws.size(), f.board.pieceCount());
    f.deal(draws);
    QCOMPARE(boardOf(f.board), cells);
    QCOMPARE(expectedDeal(draws), cells);
    QCOMPARE(QList<int>(f.board.PieceDeck().begin(), f.board.PieceDeck().end()), cells);
    QCOMPARE(sparesOf(f.board), repeat(0, f.board.spareCount()));
    QCOMPARE(f.random.reseeds, 1);
    QCOMPARE(f.random.draws, f.board.pieceCount());
}

void RoundTest::dealsFromAnyDraws()
{
    QFETCH(QString, shape);
    Fixture f(shape);
    const int pieces = f.board.pieceCount();
    std::mt19937 engine(20240611);
    std::uniform_int_distribution<int> number(1, pieces - 1);
    std::uniform_int_distribution<int> narrow(1, 6);
    for (int run = 0; run < 5000; ++run) {
        // Some runs draw from a handful of numbers, so that long runs of
        // repeats and many missing numbers are tried too.
        QList<int> draws;
        for (int i = 0; i < pieces; ++i)
            draws << (run % 5 == 0 ? narrow(engine) : number(engine));
        f.deal(draws);

        QString problem;
        QVERIFY2(holdsEveryPieceOnce(f.board, &problem), qPrintable(problem));
        QCOMPARE(sparesOf(f.board), repeat(0, f.board.spareCount()));
        QCOMPARE(boardOf(f.board), expectedDeal(draws));
        // The last piece is never drawn: it fills the last repeat.
        int lastRepeat = -1;
        for (int i = 1; i < pieces; ++i) {
            if (draws.indexOf(draws[i]) < i)
                lastRepeat = i;
        }
        QVERIFY(lastRepeat > 0);
        QCOMPARE(f.board.piece(lastRepeat), pieces);
    }
}

void RoundTest::dealEmptiesTheSpareCells()
{
    QFETCH(QString, shape);
    Fixture f(shape);
    f.dealInOrder();
    for (int k = 0; k < f.board.spareCount(); ++k)
        QCOMPARE(f.board.move(k, f.firstSpare() + k), MoveOutcome::Moved);
    f.matchCount = 7;

    f.deal(repeat(2, f.board.pieceCount()));
    QString problem;
    QVERIFY2(holdsEveryPieceOnce(f.board, &problem), qPrintable(problem));
    QCOMPARE(sparesOf(f.board), repeat(0, f.board.spareCount()));
    QCOMPARE(f.random.reseeds, 2);
    QCOMPARE(f.random.drawsSinceReseed, f.board.pieceCount());
    // The scratch counter ends on the last piece, which no draw produces.
    QCOMPARE(f.matchCount, 0);
}

void RoundTest::moves_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<MoveOutcome>("outcome");

    // Before every row: all pieces at home but piece 11, which waits in the
    // second spare cell; board cell 10 is empty.
    for (const char* name : {"picture", "cup"}) {
        const QString shape = QString::fromLatin1(name);
        const Grid s = shapeNamed(shape);
        const int spare = s.pieces();
        const int cells = s.cells();
        auto row = [&](const char* what, int from, int to, MoveOutcome outcome) {
            QTest::addRow("%s: %s", name, what) << shape << from << to << outcome;
        };
        row("board to spare", 12, spare + 2, MoveOutcome::Moved);
        row("board to board", 3, 10, MoveOutcome::Moved);
        row("spare to spare", spare + 1, cells - 1, MoveOutcome::Moved);
        row("spare home to the board", spare + 1, 10, MoveOutcome::Completed);
        row("onto an occupied board cell", 12, 13, MoveOutcome::Refused);
        row("onto an occupied spare cell", 12, spare + 1, MoveOutcome::Refused);
        row("onto the source itself", 12, 12, MoveOutcome::Refused);
        row("from an empty spare cell", spare + 2, spare + 3, MoveOutcome::Refused);
        row("from an empty board cell", 10, spare + 3, MoveOutcome::Refused);
        row("past the last cell", 12, cells, MoveOutcome::Refused);
        row("from before the first cell", -1, 10, MoveOutcome::Refused);
    }
}

void RoundTest::moves()
{
    QFETCH(QString, shape);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(MoveOutcome, outcome);
    const bool moves = outcome != MoveOutcome::Refused;

    Fixture f(shape);
    f.dealInOrder();
    QCOMPARE(f.board.move(10, f.firstSpare() + 1), MoveOutcome::Moved);
    const Round::Pieces before = f.board.CellPieces();

    QCOMPARE(f.board.canMove(from, to), moves);
    QCOMPARE(f.board.move(from, to), outcome);
    Round::Pieces expected = before;
    if (moves)
        std::swap(expected[std::size_t(from)], expected[std::size_t(to)]);
    QVERIFY(f.board.CellPieces() == expected);
}

void RoundTest::check_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QList<int>>("outOfPlace");  // board cells not holding their own piece

    for (const char* name : {"picture", "cup"}) {
        const QString shape = QString::fromLatin1(name);
        const int last = shapeNamed(shape).pieces() - 1;
        QTest::addRow("%s: dealt in order", name) << shape << (range(1, last) << 1) << QList<int>{};
        QTest::addRow("%s: first two exchanged", name)
            << shape << (QList<int>{2, 1} << range(3, last) << 1) << QList<int>{0, 1};
        // The repeated 1 leaves its place to the last piece, and every piece after it is one cell late.
        QTest::addRow("%s: last piece second", name) << shape << (QList<int>{1} << range(1, last)) << range(1, last);
    }
}

void RoundTest::check()
{
    QFETCH(QString, shape);
    QFETCH(QList<int>, draws);
    QFETCH(QList<int>, outOfPlace);

    Fixture f(shape);
    f.deal(draws);
    QCOMPARE(f.board.isComplete(), outOfPlace.isEmpty());
    for (int cell = 0; cell < f.board.cellCount(); ++cell)
        QCOMPARE(f.board.isInPlace(cell), !f.board.isSpare(cell) && !outOfPlace.contains(cell));
}

void RoundTest::completionIsReportedOnce()
{
    QFETCH(QString, shape);
    Fixture f(shape);
    const int last = f.lastBoardCell();
    const int spare = f.firstSpare();
    // A deal that comes out complete reports nothing: it returns nothing.
    f.dealInOrder();
    QVERIFY(f.board.isComplete());

    QList<MoveOutcome> outcomes;
    outcomes << f.board.move(last, spare);   // out
    outcomes << f.board.move(0, spare);      // onto the piece just taken out
    outcomes << f.board.move(spare, spare);  // onto itself
    outcomes << f.board.move(spare, last);   // home again
    outcomes << f.board.move(spare, last);   // from the emptied spare cell
    outcomes << f.board.move(3, spare + 1);  // another piece out
    outcomes << f.board.move(spare + 1, 4);  // onto a full cell
    outcomes << f.board.move(spare + 1, 3);  // home again
    QCOMPARE(outcomes, (QList<MoveOutcome>{MoveOutcome::Moved, MoveOutcome::Refused, MoveOutcome::Refused,
                                           MoveOutcome::Completed, MoveOutcome::Refused, MoveOutcome::Moved,
                                           MoveOutcome::Refused, MoveOutcome::Completed}));
    QVERIFY(f.board.isComplete());
}

void RoundTest::assembledViewSolvesAnyBoard()
{
    QFETCH(QString, shape);
    Fixture f(shape);
    const int pieces = f.board.pieceCount();
    f.deal(repeat(3, pieces));
    QCOMPARE(f.board.move(1, f.firstSpare()), MoveOutcome::Moved);
    QCOMPARE(f.board.move(0, f.firstSpare() + 2), MoveOutcome::Moved);

    for (int time = 0; time < 2; ++time) {
        f.board.assemble();
        QCOMPARE(boardOf(f.board), range(1, pieces));
        QCOMPARE(QList<int>(f.board.PieceDeck().begin(), f.board.PieceDeck().end()), range(1, pieces));
        QCOMPARE(sparesOf(f.board), repeat(0, f.board.spareCount()));
        QVERIFY(f.board.isComplete());
    }
    QCOMPARE(f.random.reseeds, 1);
}

// Thousands of moves, legal and not, from a seeded generator, with the
// occasional new deal and assembled view. After every step the board must
// hold each piece once, a move must change exactly the two cells it names
// when it is taken and nothing when it is refused, and completion must come
// exactly from the moves that complete the picture.
void RoundTest::longRandomSessionKeepsTheRules()
{
    QFETCH(QString, shape);
    Fixture f(shape);
    f.random = ScriptedRandom(1);  // every deal after the first is free
    std::mt19937 engine(77);
    auto percent = [&] { return std::uniform_int_distribution<int>(0, 99)(engine); };
    auto anyCell = [&] { return std::uniform_int_distribution<int>(-1, f.board.cellCount())(engine); };
    auto pick = [&](const QList<int>& cells) {
        return cells[std::uniform_int_distribution<int>(0, int(cells.size()) - 1)(engine)];
    };

    f.dealInOrder();
    int taken = 0, refused = 0, completed = 0;
    for (int step = 0; step < 20000; ++step) {
        const Round::Pieces before = f.board.CellPieces();
        QList<int> occupied, empty, homeFree;
        for (int cell = 0; cell < f.board.cellCount(); ++cell) {
            (before[cell] ? occupied : empty) << cell;
            if (before[cell] && Round::homeOf(before[cell]) != cell && before[Round::homeOf(before[cell])] == 0)
                homeFree << cell;
        }

        const int kind = percent();
        if (kind < 1) {
            f.board.deal(f.random, f.matchCount);
        } else if (kind < 2) {
            f.board.assemble();
        } else {
            // Mostly moves a child would make, some of them home, which
            // completes the picture now and then; the rest anything at all.
            int from = 0, to = 0;
            if (kind < 40 && !homeFree.isEmpty()) {
                from = pick(homeFree);
                to = Round::homeOf(before[from]);
            } else if (kind < 70) {
                from = pick(occupied);
                to = pick(empty);
            } else {
                from = anyCell();
                to = anyCell();
            }
            const bool legal = from >= 0 && to >= 0 && from < f.board.cellCount() && to < f.board.cellCount()
                               && before[from] != 0 && before[to] == 0;
            const MoveOutcome outcome = f.board.move(from, to);
            Round::Pieces expected = before;
            if (legal) {
                std::swap(expected[from], expected[to]);
                ++taken;
            } else {
                ++refused;
            }
            QVERIFY2(f.board.CellPieces() == expected, qPrintable(QStringLiteral("step %1").arg(step)));
            const bool completes = legal && f.board.isComplete();
            QCOMPARE(outcome, !legal ? MoveOutcome::Refused : completes ? MoveOutcome::Completed : MoveOutcome::Moved);
            completed += completes ? 1 : 0;
        }
        QString problem;
        QVERIFY2(holdsEveryPieceOnce(f.board, &problem), qPrintable(QStringLiteral("step %1: ").arg(step) + problem));
        QCOMPARE(f.board.AllRight, f.board.isComplete());
    }
    qInfo("moves taken %d, refused %d, completing %d", taken, refused, completed);
    QVERIFY(taken > 5000);
    QVERIFY(refused > 2000);
    QVERIFY(completed > 20);
}

// The deal of n pieces is the deal of 35 with 35 and 34 made n and n − 1:
// from any draws of 1 … n − 1 it leaves a permutation, the one the worked
// rule predicts, with the last piece filling the last repeat.
void RoundTest::anyGridDealsEveryPieceOnce()
{
    QFETCH(Grid, grid);
    Fixture f(grid);
    const int pieces = grid.pieces();
    QCOMPARE(f.board.pieceCount(), pieces);
    QCOMPARE(f.board.cellCount(), pieces + grid.spareCells);
    std::mt19937 engine(std::uint32_t(pieces * 100 + grid.columns));
    std::uniform_int_distribution<int> number(1, pieces - 1);
    for (int run = 0; run < 300; ++run) {
        QList<int> draws;
        for (int i = 0; i < pieces; ++i)
            draws << (run % 3 == 0 ? 1 + i % 2 : number(engine));
        f.deal(draws);
        QString problem;
        QVERIFY2(holdsEveryPieceOnce(f.board, &problem), qPrintable(problem));
        QCOMPARE(boardOf(f.board), expectedDeal(draws));
        QCOMPARE(QList<int>(f.board.PieceDeck().begin(), f.board.PieceDeck().end()), expectedDeal(draws));
        QCOMPARE(f.board.AllRight, boardOf(f.board) == range(1, pieces));
        QCOMPARE(f.random.drawsSinceReseed, pieces);
    }
}

// Piece n belongs in cell n − 1, row by row across the grid's columns.
void RoundTest::anyGridHasEachPieceAtHomeInItsCell()
{
    QFETCH(Grid, grid);
    Fixture f(grid);
    f.dealInOrder();
    QVERIFY(f.board.isComplete());
    QVERIFY(f.board.AllRight);
    for (int cell = 0; cell < f.board.cellCount(); ++cell) {
        const bool spare = cell >= grid.pieces();
        QCOMPARE(f.board.isSpare(cell), spare);
        QCOMPARE(int(f.board.piece(cell)), spare ? 0 : cell + 1);
        QCOMPARE(f.board.isInPlace(cell), !spare);
        if (!spare) {
            QCOMPARE(Round::homeOf(f.board.piece(cell)), cell);
            QCOMPARE(f.board.row(cell) * grid.columns + f.board.column(cell), cell);
            QVERIFY(f.board.column(cell) < grid.columns);
            QVERIFY(f.board.row(cell) < grid.rows);
        }
    }
}

void RoundTest::anyGridMovesAndCompletes()
{
    QFETCH(Grid, grid);
    Fixture f(grid);
    const int last = f.lastBoardCell();
    const int spare = f.firstSpare();
    const int lastSpare = f.board.cellCount() - 1;
    f.dealInOrder();

    QList<MoveOutcome> outcomes;
    QList<bool> allRight;
    const auto move = [&](int from, int to) {
        outcomes << f.board.move(from, to);
        allRight << f.board.AllRight;
    };
    move(last, lastSpare);                 // out
    move(0, lastSpare);                    // onto the piece just taken out
    move(last, spare);                     // from the emptied cell
    move(lastSpare, f.board.cellCount());  // past the last cell
    move(lastSpare, spare);                // spare to spare
    move(spare, 0);                        // onto a full cell
    move(spare, last);                     // home again
    QCOMPARE(f.board.piece(last), std::int16_t(grid.pieces()));
    QCOMPARE(outcomes,
             (QList<MoveOutcome>{MoveOutcome::Moved, MoveOutcome::Refused, MoveOutcome::Refused, MoveOutcome::Refused,
                                 MoveOutcome::Moved, MoveOutcome::Refused, MoveOutcome::Completed}));
    QCOMPARE(allRight, (QList<bool>{false, false, false, false, false, false, true}));
    QString problem;
    QVERIFY2(holdsEveryPieceOnce(f.board, &problem), qPrintable(problem));
}

void RoundTest::anyGridAssembles()
{
    QFETCH(Grid, grid);
    Fixture f(grid);
    const int pieces = grid.pieces();
    f.deal(repeat(2, pieces));  // the first two pieces exchanged
    QVERIFY(!f.board.AllRight);
    QCOMPARE(f.board.move(0, f.firstSpare()), MoveOutcome::Moved);
    f.board.assemble();
    QCOMPARE(boardOf(f.board), range(1, pieces));
    QCOMPARE(QList<int>(f.board.PieceDeck().begin(), f.board.PieceDeck().end()), range(1, pieces));
    QCOMPARE(sparesOf(f.board), repeat(0, grid.spareCells));
    QVERIFY(f.board.isComplete());
    QVERIFY(f.board.AllRight);
}

void RoundTest::gridsPastTheLimitsAreRefused_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::newRow("one column") << Grid{1, 4, 2};
    QTest::newRow("one row") << Grid{4, 1, 2};
    QTest::newRow("six columns") << Grid{6, 5, 4};
    QTest::newRow("eight rows") << Grid{5, 8, 4};
    QTest::newRow("no spare cell") << Grid{3, 3, 0};
    QTest::newRow("nothing at all") << Grid{0, 0, 0};
}

void RoundTest::gridsPastTheLimitsAreRefused()
{
    QFETCH(Grid, grid);
    QVERIFY(!grid.isPlayable());
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Round{grid});
}

QTEST_GUILESS_MAIN(RoundTest)
#include "test_round.moc"
