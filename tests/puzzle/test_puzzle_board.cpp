// The puzzle's board without a window: the deal, the moves, the check and
// the question after a completed picture.
#include "puzzle/BoardDoubles.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <set>

using namespace puzzle;
using toolkit::Answer;
using toolkit::DropEffect;

namespace {

const QString kRoot = QStringLiteral("/game");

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

QList<int> cellsOf(const PuzzleBoard& board)
{
    return QList<int>(board.CellPieces.begin(), board.CellPieces.begin() + kBoardCells);
}

struct Fixture {
    Fixture() : board(cells, random) { board.setPictureDirs(kRoot); }

    // A board dealt with every piece in its own cell but piece 35, which
    // waits in spare cell 35 next to its empty home.
    void dealAlmostComplete(std::int16_t nomer = 0)
    {
        random.then(kDealDraws, range(1, 34) << 1);
        board.LoadZernitaPicture(nomer);
        QVERIFY(board.AllRight);
        playMove(board, 34, 35);
    }

    FakeCells cells;
    ScriptedRandom random;
    PuzzleBoard board;
    ScriptedAnswers answers;
};

// What the deal promises, worked out on its own from the draws: the first
// draw of each number keeps its place, and the numbers never drawn fill the
// places of the repeats, smallest first, from left to right.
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
    for (int n = 1; n <= kBoardCells; ++n) {
        if (!seen.count(n))
            missing << n;
    }
    Q_ASSERT(missing.size() == repeats.size());
    for (int k = 0; k < repeats.size(); ++k)
        cells[repeats[k]] = missing[k];
    return cells;
}

// A cell shows a picture exactly when it holds a piece, and that picture
// is the piece's file in the folder of the picture in play.
bool picturesMatchPieces(const FakeCells& cells, const PuzzleBoard& board, QString* problem)
{
    for (int i = 0; i < kCells; ++i) {
        const int piece = board.CellPieces[i];
        const QString expected = piece ? board.pieceFile(board.PictureNo, piece) : QString();
        if (cells.shownFile(i) != expected) {
            *problem
                = QStringLiteral("cell %1 holds piece %2 but shows «%3»").arg(i).arg(piece).arg(cells.shownFile(i));
            return false;
        }
    }
    return true;
}

bool isDealtBoard(const PuzzleBoard& board, QString* problem)
{
    std::array<int, kBoardCells + 1> count{};
    for (int i = 0; i < kCells; ++i) {
        const int piece = board.CellPieces[i];
        if (piece < 0 || piece > kBoardCells) {
            *problem = QStringLiteral("cell %1 holds %2").arg(i).arg(piece);
            return false;
        }
        ++count[piece];
    }
    if (count[0] != kSpareCells) {
        *problem = QStringLiteral("%1 empty cells").arg(count[0]);
        return false;
    }
    for (int n = 1; n <= kBoardCells; ++n) {
        if (count[n] != 1) {
            *problem = QStringLiteral("piece %1 lies in %2 cells").arg(n).arg(count[n]);
            return false;
        }
    }
    return true;
}

}  // namespace

class PuzzleBoardTest : public QObject {
    Q_OBJECT
private slots:
    void workedDraws_data();
    void workedDraws();
    void dealPropertyOverManyRuns();
    void dealResetsTheUnusedEntries();
    void dealAndDisplayCallingOrder();
    void completeDealAsksNothing();
    void pictureFolders();

    void moveAcceptance_data();
    void moveAcceptance();
    void staleDropIndexIsNeverUsed();
    void spareCellTakesPiecesAgainAndAgain();
    void lastPieceInAsksAtOnce();
    void afterNoBoardStaysCompleteAndAsksAgain();
    void yesDealsAgainAndReloadsTheExample();
    void assembledViewAlwaysAsks();
    void assembledViewYesDealsTheSamePicture();

    void longRandomSessionKeepsTheInvariant();
};

void PuzzleBoardTest::workedDraws_data()
{
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QList<int>>("cells");

    QTest::newRow("35 draws of 7") << repeat(7, 35) << (QList<int>{7} << range(1, 6) << range(8, 35));
    for (int last : {1, 17, 34})
        QTest::addRow("1 … 34, then %d", last) << (range(1, 34) << last) << range(1, 35);
    QTest::newRow("34 … 1, then 1") << (range(34, 1) << 1) << (range(34, 1) << 35);
    // The rest draw only 9, so the third cell gets the smallest number no draw produced.
    QTest::newRow("5, 9, 5, then 9s") << (QList<int>{5, 9, 5} << repeat(9, 32))
                                      << (QList<int>{5, 9, 1, 2, 3, 4, 6, 7, 8} << range(10, 35));
    // Every other number is drawn once, so only 35 is missing.
    QList<int> others = range(1, 34);
    others.removeOne(5);
    others.removeOne(9);
    QTest::newRow("5, 9, 5, then the others") << (QList<int>{5, 9, 5} << others) << (QList<int>{5, 9, 35} << others);
}

void PuzzleBoardTest::workedDraws()
{
    QFETCH(QList<int>, draws);
    QFETCH(QList<int>, cells);
    QCOMPARE(draws.size(), kBoardCells);

    Fixture f;
    f.random.then(kDealDraws, draws);
    f.board.LoadNumerPicture();
    QCOMPARE(cellsOf(f.board), cells);
    QCOMPARE(expectedDeal(draws), cells);
    QCOMPARE(f.random.draws, kBoardCells);
}

void PuzzleBoardTest::dealPropertyOverManyRuns()
{
    std::mt19937 engine(20240611);
    std::uniform_int_distribution<int> number(1, 34);
    std::uniform_int_distribution<int> narrow(1, 6);
    Fixture f;
    for (int run = 0; run < 5000; ++run) {
        // Some runs draw from a handful of numbers, so that long runs of
        // repeats and many missing numbers are tried too.
        QList<int> draws;
        for (int i = 0; i < kBoardCells; ++i)
            draws << (run % 5 == 0 ? narrow(engine) : number(engine));
        f.random.then(kDealDraws, draws);
        f.board.LoadNumerPicture();

        QString problem;
        QVERIFY2(isDealtBoard(f.board, &problem), qPrintable(problem));
        for (int i = kBoardCells; i < kCells; ++i)
            QCOMPARE(f.board.CellPieces[i], 0);
        QCOMPARE(cellsOf(f.board), expectedDeal(draws));

        int lastRepeat = -1;
        for (int i = 1; i < kBoardCells; ++i) {
            if (draws.indexOf(draws[i]) < i)
                lastRepeat = i;
        }
        QVERIFY(lastRepeat > 0);
        QCOMPARE(f.board.CellPieces[lastRepeat], 35);
        QCOMPARE(f.board.CellPieces[0], draws[0]);
    }
}

void PuzzleBoardTest::dealResetsTheUnusedEntries()
{
    Fixture f;
    f.board.PieceDeck.fill(99);
    f.board.CellPieces.fill(99);
    f.board.MatchCount = 7;
    f.board.LoadNumerPicture();

    QCOMPARE(f.random.reseeds, 1);
    QCOMPARE(f.random.drawsSinceReseed, kBoardCells);
    // Entry 0 is never written; the entries past the board are cleared.
    QCOMPARE(f.board.PieceDeck[0], 99);
    for (int i = kBoardCells + 1; i < int(f.board.PieceDeck.size()); ++i)
        QCOMPARE(f.board.PieceDeck[i], 0);
    for (int i = 0; i < kBoardCells; ++i)
        QCOMPARE(f.board.CellPieces[i], f.board.PieceDeck[i + 1]);
    // The scratch counter ends on 35, which no draw ever produces.
    QCOMPARE(f.board.MatchCount, 0);

    f.board.LoadNumerPicture();
    QCOMPARE(f.random.reseeds, 2);
}

void PuzzleBoardTest::dealAndDisplayCallingOrder()
{
    Fixture f;
    f.random.then(kDealDraws, range(34, 1) << 1);
    std::int16_t nomer = 6;
    f.board.PictureNo = 3;
    f.board.LoadZernitaPicture(nomer);

    QCOMPARE(nomer, 6);
    QCOMPARE(f.board.PictureNo, 6);
    const QString folder = f.board.PictureDirs[6];
    QStringList expected;
    for (int i = 0; i < kCells; ++i) {
        if (i < kBoardCells)
            expected << QStringLiteral("load %1 %2%3.jpg").arg(i).arg(folder).arg(i < 34 ? 34 - i : 35);
        if (i == 0)
            expected << QStringLiteral("example ") + folder + QStringLiteral("0.jpg");
        if (i >= kBoardCells)
            expected << QStringLiteral("clear %1").arg(i);
        expected << QStringLiteral("setup %1").arg(i);
    }
    QCOMPARE(f.cells.log, expected);
    QString problem;
    QVERIFY2(picturesMatchPieces(f.cells, f.board, &problem), qPrintable(problem));
    QVERIFY(!f.board.AllRight);
}

void PuzzleBoardTest::completeDealAsksNothing()
{
    Fixture f;
    f.random.then(kDealDraws, range(1, 34) << 20);
    std::int16_t nomer = 1;
    f.board.LoadZernitaPicture(nomer);
    QVERIFY(f.board.AllRight);
    QVERIFY(f.answers.asked.isEmpty());
}

void PuzzleBoardTest::pictureFolders()
{
    Fixture f;
    const QStringList folders
        = {"imagin/animal/dog2/",   "imagin/pflantz/zwet/", "imagin/animal/bose/",    "imagin/pflantz/zwet1/",
           "imagin/pflantz/zwet3/", "imagin/animal/dog1/",  "imagin/animal/pingvin/", "imagin/animal/dog3/"};
    const QStringList captions
        = {"Собака", "Цветок", "Белый медведь", "Соцветие", "Желтый цветок", "Собачки", "Пингвины", "Щенок"};
    for (int i = 0; i < kPictures; ++i) {
        QCOMPARE(f.board.PictureDirs[i], kRoot + QLatin1Char('/') + folders[i]);
        QCOMPARE(pictureCaption(i), captions[i]);
    }
    QCOMPARE(f.board.pieceFile(2, 35), kRoot + QStringLiteral("/imagin/animal/bose/35.jpg"));
    QCOMPARE(f.board.pieceFile(2, 0), kRoot + QStringLiteral("/imagin/animal/bose/0.jpg"));
}

void PuzzleBoardTest::moveAcceptance_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");  // -1: let go anywhere but on a cell
    QTest::addColumn<bool>("moves");

    QTest::newRow("board to spare") << 12 << 37 << true;
    QTest::newRow("board to board") << 3 << 10 << true;
    QTest::newRow("spare to spare") << 36 << 42 << true;
    QTest::newRow("spare to board") << 36 << 10 << true;
    QTest::newRow("onto an occupied board cell") << 12 << 13 << false;
    QTest::newRow("onto an occupied spare cell") << 12 << 36 << false;
    QTest::newRow("onto the source itself") << 12 << 12 << false;
    QTest::newRow("from an empty spare cell") << 37 << 38 << false;
    QTest::newRow("from an empty board cell") << 10 << 38 << false;
    QTest::newRow("let go elsewhere") << 12 << -1 << false;
}

void PuzzleBoardTest::moveAcceptance()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(bool, moves);

    Fixture f;
    std::int16_t nomer = 4;
    f.board.LoadZernitaPicture(nomer);
    // Spare cell 36 holds a piece and board cell 10 is empty before every row.
    QCOMPARE(playMove(f.board, 10, 36), DropEffect::Move);
    const auto before = f.board.CellPieces;
    const std::int16_t dropIndexBefore = f.board.DropIndex;
    const QString sourceFile = f.cells.shownFile(source);
    QString problem;
    QVERIFY2(picturesMatchPieces(f.cells, f.board, &problem), qPrintable(problem));

    const DropEffect effect = playMove(f.board, source, target >= 0 ? std::optional<int>(target) : std::nullopt);

    QVERIFY2(picturesMatchPieces(f.cells, f.board, &problem), qPrintable(problem));
    if (moves) {
        QCOMPARE(effect, DropEffect::Move);
        QCOMPARE(f.board.DropIndex, target);
        QCOMPARE(f.board.CellPieces[target], before[source]);
        QCOMPARE(f.board.CellPieces[source], 0);
        QCOMPARE(f.cells.shownFile(target), sourceFile);
        QVERIFY(f.cells.isEmpty(source));
        auto expected = before;
        std::swap(expected[source], expected[target]);
        QVERIFY(f.board.CellPieces == expected);
    } else {
        QCOMPARE(effect, DropEffect::None);
        QVERIFY(f.board.CellPieces == before);
        QCOMPARE(f.board.DropIndex, dropIndexBefore);
    }
    QVERIFY(f.answers.asked.isEmpty());
}

void PuzzleBoardTest::staleDropIndexIsNeverUsed()
{
    Fixture f;
    std::int16_t nomer = 0;
    f.board.LoadZernitaPicture(nomer);
    QCOMPARE(playMove(f.board, 7, 39), DropEffect::Move);
    QCOMPARE(f.board.DropIndex, 39);
    const auto before = f.board.CellPieces;

    // Let go nowhere, or refused: the completion sees no move effect and
    // leaves cell 39, recorded by the previous move, alone.
    playMove(f.board, 8, std::nullopt);
    playMove(f.board, 9, 10);
    QVERIFY(f.board.CellPieces == before);
    QCOMPARE(f.board.DropIndex, 39);

    // A completion that somehow came with the move effect but no new drop
    // finds DropIndex on its own cell and does nothing either.
    f.board.dragComplete(39, DropEffect::Move);
    QVERIFY(f.board.CellPieces == before);
    QVERIFY(!f.cells.isEmpty(39));
}

void PuzzleBoardTest::spareCellTakesPiecesAgainAndAgain()
{
    Fixture f;
    std::int16_t nomer = 5;
    f.board.LoadZernitaPicture(nomer);
    for (int round = 0; round < 10; ++round) {
        const int board = round;
        const std::int16_t piece = f.board.CellPieces[board];
        QCOMPARE(playMove(f.board, board, 42), DropEffect::Move);
        QCOMPARE(f.board.CellPieces[42], piece);
        QCOMPARE(playMove(f.board, 42, board), DropEffect::Move);
        QCOMPARE(f.board.CellPieces[board], piece);
        QCOMPARE(f.board.CellPieces[42], 0);
    }
    QString problem;
    QVERIFY2(picturesMatchPieces(f.cells, f.board, &problem), qPrintable(problem));
}

void PuzzleBoardTest::lastPieceInAsksAtOnce()
{
    Fixture f;
    f.dealAlmostComplete(3);
    QVERIFY(!f.board.AllRight);
    QVERIFY(f.answers.asked.isEmpty());

    QCOMPARE(playMove(f.board, 35, 34), DropEffect::Move);
    QVERIFY(f.board.AllRight);
    QCOMPARE(f.answers.asked.size(), 1);
    const toolkit::Question& question = f.answers.asked.first();
    QCOMPARE(question.prompt, QStringLiteral("Картинка собрана верно. Хотите собрать эту картинку еще один раз?"));
    QCOMPARE(question.title, QStringLiteral("Зернита"));
    QCOMPARE(question.defaultButton, toolkit::DefaultButton::No);
}

void PuzzleBoardTest::afterNoBoardStaysCompleteAndAsksAgain()
{
    Fixture f;
    f.dealAlmostComplete();
    f.answers.replies = {Answer::No, Answer::No};
    playMove(f.board, 35, 34);
    QCOMPARE(f.answers.asked.size(), 1);
    QCOMPARE(cellsOf(f.board), range(1, 35));
    QCOMPARE(f.random.reseeds, 1);

    // Out to a spare cell: nothing to say. Back in: the question again.
    playMove(f.board, 20, 41);
    QVERIFY(!f.board.AllRight);
    QCOMPARE(f.answers.asked.size(), 1);
    playMove(f.board, 41, 20);
    QCOMPARE(f.answers.asked.size(), 2);
    QCOMPARE(cellsOf(f.board), range(1, 35));
    QString problem;
    QVERIFY2(picturesMatchPieces(f.cells, f.board, &problem), qPrintable(problem));
}

void PuzzleBoardTest::yesDealsAgainAndReloadsTheExample()
{
    Fixture f;
    f.dealAlmostComplete(7);
    QCOMPARE(f.cells.exampleLoads, 1);
    f.answers.replies = {Answer::Yes};
    f.random.then(kDealDraws, range(34, 1) << 1);
    playMove(f.board, 35, 34);

    QCOMPARE(f.answers.asked.size(), 1);
    QCOMPARE(f.random.reseeds, 2);
    QCOMPARE(f.board.PictureNo, 7);
    QCOMPARE(cellsOf(f.board), range(34, 1) << 35);
    QCOMPARE(f.cells.exampleLoads, 2);
    QCOMPARE(f.cells.example(), f.board.pieceFile(7, 0));
    QVERIFY(!f.board.AllRight);
    QString problem;
    QVERIFY2(picturesMatchPieces(f.cells, f.board, &problem), qPrintable(problem));
}

void PuzzleBoardTest::assembledViewAlwaysAsks()
{
    Fixture f;
    std::int16_t nomer = 2;
    f.board.LoadZernitaPicture(nomer);
    playMove(f.board, 0, 35);
    playMove(f.board, 1, 36);
    playMove(f.board, 35, 1);
    f.cells.log.clear();

    for (int time = 1; time <= 3; ++time) {
        f.board.AssembledView();
        QCOMPARE(f.answers.asked.size(), time);
        QVERIFY(f.board.AllRight);
        QCOMPARE(cellsOf(f.board), range(1, 35));
        QCOMPARE(f.cells.exampleLoads, 1);
        QCOMPARE(f.random.reseeds, 1);
        QString problem;
        QVERIFY2(picturesMatchPieces(f.cells, f.board, &problem), qPrintable(problem));
    }
    // Shown cell by cell, each set up for drags, with no example in between.
    QCOMPARE(f.cells.log.filter(QStringLiteral("example")).size(), 0);
    QCOMPARE(f.cells.log.filter(QStringLiteral("setup")).size(), 3 * kCells);
    QCOMPARE(f.board.PieceDeck[35], 35);
}

void PuzzleBoardTest::assembledViewYesDealsTheSamePicture()
{
    Fixture f;
    std::int16_t nomer = 6;
    f.board.LoadZernitaPicture(nomer);
    f.answers.replies = {Answer::Yes};
    f.random.then(kDealDraws, repeat(7, 35));
    f.board.AssembledView();

    QCOMPARE(f.random.reseeds, 2);
    QCOMPARE(f.board.PictureNo, 6);
    QCOMPARE(f.cells.exampleLoads, 2);
    QCOMPARE(cellsOf(f.board), QList<int>{7} << range(1, 6) << range(8, 35));
    QVERIFY(!f.board.AllRight);
}

// Thousands of moves, legal and not, from a seeded generator, with the
// occasional new deal, assembled view and change of picture, and answers
// drawn at random. After every step the board must be a deal of the 35
// pieces, the pictures must match CellPieces, and the question must have
// come exactly when a step completed the picture.
void PuzzleBoardTest::longRandomSessionKeepsTheInvariant()
{
    Fixture f;
    std::mt19937 engine(77);
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(engine) < percent; };
    auto anyCell = [&] { return std::uniform_int_distribution<int>(0, kCells - 1)(engine); };
    auto pick = [&](const QList<int>& cells) {
        return cells[std::uniform_int_distribution<int>(0, int(cells.size()) - 1)(engine)];
    };

    std::int16_t nomer = 0;
    f.board.LoadZernitaPicture(nomer);
    int legal = 0, refused = 0, questions = 0, yes = 0;
    for (int step = 0; step < 20000; ++step) {
        f.answers.replies = {chance(50) ? Answer::Yes : Answer::No};
        const int askedBefore = int(f.answers.asked.size());
        const int reseedsBefore = f.random.reseeds;
        const auto before = f.board.CellPieces;
        bool completes = false;

        QList<int> occupied, empty, homeFree;
        for (int i = 0; i < kCells; ++i)
            (before[i] ? occupied : empty) << i;
        for (int i : occupied) {
            const int home = before[i] - 1;
            if (i != home && before[home] == 0)
                homeFree << i;
        }

        const int kind = std::uniform_int_distribution<int>(0, 99)(engine);
        if (kind < 1) {
            std::int16_t picture = std::int16_t(std::uniform_int_distribution<int>(0, kPictures - 1)(engine));
            f.board.LoadZernitaPicture(picture);
        } else if (kind < 2) {
            f.board.AssembledView();
            completes = true;
        } else {
            // Mostly moves a child would make, some of them home, which
            // completes the picture now and then; the rest anything at all.
            int source = 0;
            std::optional<int> target;
            if (kind < 40 && !homeFree.isEmpty()) {
                source = pick(homeFree);
                target = before[source] - 1;
            } else if (kind < 70) {
                source = pick(occupied);
                target = pick(empty);
            } else {
                source = anyCell();
                if (!chance(10))
                    target = anyCell();
            }
            const bool accepts = target && *target != source && before[source] != 0 && before[*target] == 0;
            const DropEffect effect = playMove(f.board, source, target);
            QCOMPARE(effect == DropEffect::Move, accepts);
            auto expected = before;
            if (accepts) {
                std::swap(expected[source], expected[*target]);
                ++legal;
            } else {
                ++refused;
            }
            if (f.random.reseeds == reseedsBefore)
                QVERIFY(f.board.CellPieces == expected);
            completes = accepts;
            for (int i = 0; i < kBoardCells; ++i)
                completes = completes && expected[i] == i + 1;
        }

        QString problem;
        QVERIFY2(isDealtBoard(f.board, &problem), qPrintable(QStringLiteral("step %1: ").arg(step) + problem));
        QVERIFY2(picturesMatchPieces(f.cells, f.board, &problem),
                 qPrintable(QStringLiteral("step %1: ").arg(step) + problem));
        QCOMPARE(f.cells.example(), f.board.pieceFile(f.board.PictureNo, 0));

        const int asked = int(f.answers.asked.size()) - askedBefore;
        QCOMPARE(asked, completes ? 1 : 0);
        if (asked) {
            ++questions;
            const bool answeredYes = f.random.reseeds > reseedsBefore;
            yes += answeredYes ? 1 : 0;
            if (!answeredYes)
                QCOMPARE(cellsOf(f.board), range(1, 35));
        }
    }
    qInfo("legal moves %d, refused %d, questions %d (yes %d)", legal, refused, questions, yes);
    QVERIFY(legal > 5000);
    QVERIFY(refused > 2000);
    QVERIFY(questions > 100);
    QVERIFY(yes > 20);
}

QTEST_MAIN(PuzzleBoardTest)
#include "test_puzzle_board.moc"
