// The ladder of sizes of both puzzles, and a round cut into each of them: a
// deal is a permutation that never starts complete away from the designed
// size, the last move completes it, the assembled view is whole, and back at
// the designed size the deal is the game's own again.
#include "game/Ladder.h"
#include "game/Round.h"
#include "support/Scripted.h"

#include <QtTest>

#include <algorithm>

using game::Grid;
using game::LadderStep;
using game::MoveOutcome;
using game::Puzzle;
using game::Round;

Q_DECLARE_METATYPE(Puzzle)

namespace {

// The boards the game was designed with, and their spare cells.
Grid designedGrid(Puzzle puzzle)
{
    return puzzle == Puzzle::Picture ? Grid{5, 7, 8} : Grid{5, 5, 4};
}

ShuffleRange dealDraws(const Grid& grid)
{
    return {1, grid.pieces() - 1};
}

// Draws that deal every piece at home: 1 … n − 1 and a repeat, which the
// repair fills with the last piece.
QList<int> inOrder(int pieces)
{
    QList<int> draws;
    for (int n = 1; n < pieces; ++n)
        draws << n;
    return draws << 1;
}

// Draws that deal the pieces backwards: n − 1 … 1 and a repeat, the last
// piece in the last cell.
QList<int> backwards(int pieces)
{
    QList<int> draws;
    for (int n = pieces - 1; n >= 1; --n)
        draws << n;
    return draws << 1;
}

QList<int> boardOf(const Round& round)
{
    return QList<int>(round.CellPieces().begin(), round.CellPieces().begin() + round.pieceCount());
}

bool isPermutationWithEmptySpares(const Round& round)
{
    QList<int> board = boardOf(round);
    std::sort(board.begin(), board.end());
    for (int n = 0; n < board.size(); ++n)
        if (board[n] != n + 1)
            return false;
    for (int cell = round.pieceCount(); cell < round.cellCount(); ++cell)
        if (!round.isEmpty(cell))
            return false;
    return true;
}

// Every step of both ladders, or those below the designed size.
void addStepRows(bool designedToo = true)
{
    QTest::addColumn<Puzzle>("puzzle");
    QTest::addColumn<int>("pieces");
    for (const Puzzle puzzle : {Puzzle::Picture, Puzzle::Story})
        for (const LadderStep& step : game::ladder(puzzle))
            if (designedToo || !(step == game::designedStep(puzzle)))
                QTest::addRow("%s %d", puzzle == Puzzle::Picture ? "picture" : "story", step.pieces)
                    << puzzle << step.pieces;
}

}  // namespace

class LadderTest : public QObject {
    Q_OBJECT
private slots:
    void ladders_data();
    void ladders();
    void stepsOffTheLadder_data();
    void stepsOffTheLadder();
    void playableChoice_data();
    void playableChoice();
    void dealAtEveryStep_data() { addStepRows(); }
    void dealAtEveryStep();
    void completeDealIsDealtAgain_data() { addStepRows(); }
    void completeDealIsDealtAgain();
    void alwaysCompleteLuckStillStartsUnsolved_data() { addStepRows(false); }
    void alwaysCompleteLuckStillStartsUnsolved();
    void solvedAndAssembledAtEveryStep_data() { addStepRows(); }
    void solvedAndAssembledAtEveryStep();
    void backAtTheDesignedSizeDealsAsAlways();
};

void LadderTest::ladders_data()
{
    QTest::addColumn<Puzzle>("puzzle");
    QTest::addColumn<QList<int>>("pieces");
    QTest::addColumn<QStringList>("grids");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("picture") << Puzzle::Picture << QList<int>{4, 6, 12, 24, 35}
                             << QStringList{"2x2", "2x3", "3x4", "4x6", "5x7"}
                             << QStringList{"Четыре кусочка", "Шесть кусочков", "Двенадцать кусочков",
                                            "Двадцать четыре кусочка", "Тридцать пять кусочков"};
    QTest::newRow("story") << Puzzle::Story << QList<int>{4, 9, 16, 25} << QStringList{"2x2", "3x3", "4x4", "5x5"}
                           << QStringList{"Четыре кусочка", "Девять кусочков", "Шестнадцать кусочков",
                                          "Двадцать пять кусочков"};
}

// The grids keep the designed board's shape: as many columns across and rows
// down as the board, so that pieces stay about square.
void LadderTest::ladders()
{
    QFETCH(Puzzle, puzzle);
    QFETCH(QList<int>, pieces);
    QFETCH(QStringList, grids);
    QFETCH(QStringList, names);

    const auto steps = game::ladder(puzzle);
    QCOMPARE(qsizetype(steps.size()), pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const LadderStep& step = steps[std::size_t(i)];
        QCOMPARE(step.pieces, pieces[i]);
        QCOMPARE(QStringLiteral("%1x%2").arg(step.columns).arg(step.rows), grids[i]);
        QCOMPARE(step.columns * step.rows, step.pieces);
        QCOMPARE(QString::fromUtf8(step.name.data(), qsizetype(step.name.size())), names[i]);
        QVERIFY(game::gridOf(step, 1).isPlayable());
        QCOMPARE(game::stepOf(puzzle, step.pieces), &step);
    }
    const Grid designed = designedGrid(puzzle);
    QCOMPARE(game::gridOf(game::designedStep(puzzle), designed.spareCells), designed);
}

void LadderTest::stepsOffTheLadder_data()
{
    QTest::addColumn<Puzzle>("puzzle");
    QTest::addColumn<int>("pieces");
    QTest::newRow("picture 0") << Puzzle::Picture << 0;
    QTest::newRow("picture -4") << Puzzle::Picture << -4;
    QTest::newRow("picture 9, a story size") << Puzzle::Picture << 9;
    QTest::newRow("picture 25, the story's") << Puzzle::Picture << 25;
    QTest::newRow("picture 36") << Puzzle::Picture << 36;
    QTest::newRow("story 6, a picture size") << Puzzle::Story << 6;
    QTest::newRow("story 35, the picture's") << Puzzle::Story << 35;
    QTest::newRow("story 1") << Puzzle::Story << 1;
}

void LadderTest::stepsOffTheLadder()
{
    QFETCH(Puzzle, puzzle);
    QFETCH(int, pieces);
    QCOMPARE(game::stepOf(puzzle, pieces), nullptr);
}

// What a parent's settings or a school's offer comes to before a puzzle
// plays it: sizes off the puzzle's ladder are dropped, never played.
void LadderTest::playableChoice_data()
{
    QTest::addColumn<Puzzle>("puzzle");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<QList<int>>("offered");
    QTest::addColumn<int>("played");
    QTest::addColumn<QList<int>>("playedOffered");
    QTest::newRow("as set") << Puzzle::Picture << 6 << QList<int>{4, 6, 35} << 6 << QList<int>{4, 6, 35};
    QTest::newRow("size off the ladder: the designed one")
        << Puzzle::Picture << 9 << QList<int>{4, 35} << 35 << QList<int>{4, 35};
    QTest::newRow("offers off the ladder dropped")
        << Puzzle::Story << 16 << QList<int>{6, 16, 35, 25} << 16 << QList<int>{16, 25};
    QTest::newRow("nothing offered: the size played") << Puzzle::Story << 9 << QList<int>{} << 9 << QList<int>{9};
    QTest::newRow("nothing on the ladder at all") << Puzzle::Picture << 0 << QList<int>{9, 25} << 35 << QList<int>{35};
}

void LadderTest::playableChoice()
{
    QFETCH(Puzzle, puzzle);
    QFETCH(int, pieces);
    QFETCH(QList<int>, offered);
    QFETCH(int, played);
    QFETCH(QList<int>, playedOffered);

    const game::SizeChoice choice{pieces, {offered.begin(), offered.end()}, true};
    const game::SizeChoice playable = choice.playable(puzzle);
    QCOMPARE(playable.pieces, played);
    QCOMPARE(QList<int>(playable.offered.begin(), playable.offered.end()), playedOffered);
    QCOMPARE(playable.isChoice(), playedOffered.size() > 1);
    for (int n : playedOffered)
        QVERIFY(playable.offers(n));
    QVERIFY(!playable.offers(pieces == played ? 0 : pieces));
}

// A deal from any luck holds every piece once, the spare cells empty.
void LadderTest::dealAtEveryStep()
{
    QFETCH(Puzzle, puzzle);
    QFETCH(int, pieces);
    const Grid designed = designedGrid(puzzle);
    Round round(designed);
    round.resize(game::gridOf(*game::stepOf(puzzle, pieces), designed.spareCells));
    QCOMPARE(round.isDesigned(), pieces == designed.pieces());
    ScriptedRandom random{unsigned(pieces)};
    std::int16_t matchCount = 0;
    for (int deal = 0; deal < 200; ++deal) {
        round.deal(random, matchCount);
        QVERIFY2(isPermutationWithEmptySpares(round), qPrintable(QStringLiteral("deal %1").arg(deal)));
        if (!round.isDesigned())
            QVERIFY(!round.AllRight && !round.isComplete());
    }
}

// Luck that deals the picture whole: away from the designed size the round
// deals again and keeps the second deal; at the designed size the whole deal
// stands, as the game always had it.
void LadderTest::completeDealIsDealtAgain()
{
    QFETCH(Puzzle, puzzle);
    QFETCH(int, pieces);
    const Grid designed = designedGrid(puzzle);
    Round round(designed);
    round.resize(game::gridOf(*game::stepOf(puzzle, pieces), designed.spareCells));
    ScriptedRandom random;
    random.then(dealDraws(round.grid()), inOrder(pieces));
    if (!round.isDesigned())
        random.then(dealDraws(round.grid()), backwards(pieces));
    std::int16_t matchCount = 0;
    round.deal(random, matchCount);
    QVERIFY(random.isUsedUp());
    if (round.isDesigned()) {
        QVERIFY(round.AllRight);
        QVERIFY(round.isComplete());
        return;
    }
    QCOMPARE(random.reseeds, 2);
    QList<int> expected;
    for (int n = pieces - 1; n >= 1; --n)
        expected << n;
    expected << pieces;
    QCOMPARE(boardOf(round), expected);
    QVERIFY(!round.AllRight);
}

// However often the luck deals it whole, the round starts unsolved: after
// the last deal again the first two pieces trade places.
void LadderTest::alwaysCompleteLuckStillStartsUnsolved()
{
    QFETCH(Puzzle, puzzle);
    QFETCH(int, pieces);
    const Grid designed = designedGrid(puzzle);
    Round round(designed);
    round.resize(game::gridOf(*game::stepOf(puzzle, pieces), designed.spareCells));
    ScriptedRandom random;
    for (int deal = 0; deal < Round::kMostDeals; ++deal)
        random.then(dealDraws(round.grid()), inOrder(pieces));
    std::int16_t matchCount = 0;
    round.deal(random, matchCount);
    QVERIFY(random.isUsedUp());
    QVERIFY(!round.AllRight);
    QVERIFY(isPermutationWithEmptySpares(round));
    QCOMPARE(round.piece(0), std::int16_t(2));
    QCOMPARE(round.piece(1), std::int16_t(1));
    for (int cell = 2; cell < pieces; ++cell)
        QVERIFY(round.isInPlace(cell));
}

// Any deal is solved by moves through a spare cell; the last move alone
// reports completion; the assembled view puts every piece home.
void LadderTest::solvedAndAssembledAtEveryStep()
{
    QFETCH(Puzzle, puzzle);
    QFETCH(int, pieces);
    const Grid designed = designedGrid(puzzle);
    Round round(designed);
    round.resize(game::gridOf(*game::stepOf(puzzle, pieces), designed.spareCells));
    ScriptedRandom random(7u);
    std::int16_t matchCount = 0;
    round.deal(random, matchCount);

    const int spare = round.pieceCount();
    int completions = 0;
    for (int cell = 0; cell < round.pieceCount(); ++cell) {
        if (round.isInPlace(cell))
            continue;
        // The piece that belongs here waits in the spare cell while the
        // stranger goes where the first one was.
        const int home = int(std::find(round.CellPieces().begin(), round.CellPieces().end(), cell + 1)
                             - round.CellPieces().begin());
        QCOMPARE(round.move(cell, spare), MoveOutcome::Moved);
        const MoveOutcome last = round.move(home, cell);
        const MoveOutcome back = round.move(spare, home);
        completions += (last == MoveOutcome::Completed) + (back == MoveOutcome::Completed);
        QVERIFY(last != MoveOutcome::Refused && back != MoveOutcome::Refused);
    }
    QCOMPARE(completions, 1);
    QVERIFY(round.AllRight);

    round.deal(random, matchCount);
    round.assemble();
    QVERIFY(round.AllRight);
    for (int cell = 0; cell < round.cellCount(); ++cell)
        QCOMPARE(round.piece(cell), std::int16_t(cell < pieces ? cell + 1 : 0));
}

// After a smaller size the designed one deals from the same draws exactly as
// a round that never left it.
void LadderTest::backAtTheDesignedSizeDealsAsAlways()
{
    for (const Puzzle puzzle : {Puzzle::Picture, Puzzle::Story}) {
        const Grid designed = designedGrid(puzzle);
        Round travelled(designed);
        travelled.resize(game::gridOf(game::ladder(puzzle).front(), designed.spareCells));
        travelled.resize(designed);
        QVERIFY(travelled.isDesigned());
        Round stayed(designed);
        ScriptedRandom random;
        random.then(dealDraws(designed), inOrder(designed.pieces()));
        random.then(dealDraws(designed), inOrder(designed.pieces()));
        std::int16_t matchCount = 0;
        travelled.deal(random, matchCount);
        stayed.deal(random, matchCount);
        QCOMPARE(travelled.CellPieces(), stayed.CellPieces());
        QVERIFY(travelled.AllRight);
    }
}

QTEST_APPLESS_MAIN(LadderTest)
#include "test_ladder.moc"
