// The picture puzzle's state behind its window: the deal shown cell by cell,
// the picture folders, the moves as the cells show them, and the assembled
// view. The rules themselves are the game's board, tested on their own.
#include "puzzle/BoardDoubles.h"

#include <QtTest>

#include <random>

using namespace puzzle;
using game::MoveOutcome;

Q_DECLARE_METATYPE(MoveOutcome)

namespace {

const QString kRoot = QStringLiteral("/game");

QList<int> range(int from, int to)  // inclusive, either direction
{
    QList<int> numbers;
    for (int n = from; from <= to ? n <= to : n >= to; n += from <= to ? 1 : -1)
        numbers << n;
    return numbers;
}

QList<int> cellsOf(const PuzzleBoard& board)
{
    return QList<int>(board.CellPieces().begin(), board.CellPieces().begin() + kBoardCells);
}

struct Fixture {
    Fixture() : board(cells, random) { board.setPictureDirs(kRoot); }

    void deal(const QList<int>& draws, std::int16_t nomer)
    {
        random.then(kDealDraws, draws);
        board.LoadZernitaPicture(nomer);
    }

    FakeCells cells;
    ScriptedRandom random;
    PuzzleBoard board;
};

// A cell shows a picture exactly when it holds a piece, and that picture
// is the piece's file in the folder of the picture in play.
bool picturesMatchPieces(const FakeCells& cells, const PuzzleBoard& board, QString* problem)
{
    for (int i = 0; i < kCells; ++i) {
        const int piece = board.CellPieces()[i];
        const QString expected = piece ? board.pieceFile(board.PictureNo, piece) : QString();
        if (cells.shownFile(i) != expected) {
            *problem
                = QStringLiteral("cell %1 holds piece %2 but shows «%3»").arg(i).arg(piece).arg(cells.shownFile(i));
            return false;
        }
    }
    return true;
}

}  // namespace

class PuzzleBoardTest : public QObject {
    Q_OBJECT
private slots:
    void dealAndDisplayCallingOrder();
    void completeDealIsNotReported();
    void pictureFolders();
    void moves_data();
    void moves();
    void assembledViewShowsEveryPieceButNotTheExample();
    void longRandomSessionKeepsThePicturesOnThePieces();
};

void PuzzleBoardTest::dealAndDisplayCallingOrder()
{
    Fixture f;
    std::int16_t nomer = 6;
    f.board.PictureNo = 3;
    f.deal(range(34, 1) << 1, nomer);

    QCOMPARE(nomer, 6);
    QCOMPARE(f.board.PictureNo, 6);
    QCOMPARE(f.random.reseeds, 1);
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

// A deal that comes out complete sets AllRight, and the first move after it
// takes a piece out: nothing completes until it goes back.
void PuzzleBoardTest::completeDealIsNotReported()
{
    Fixture f;
    f.deal(range(1, 34) << 20, 1);
    QVERIFY(f.board.AllRight);
    QCOMPARE(cellsOf(f.board), range(1, 35));
    QCOMPARE(f.board.movePiece(20, 40), MoveOutcome::Moved);
    QVERIFY(!f.board.AllRight);
    QCOMPARE(f.board.movePiece(40, 20), MoveOutcome::Completed);
    QVERIFY(f.board.AllRight);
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

void PuzzleBoardTest::moves_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<MoveOutcome>("outcome");

    // Before every row: the picture in order but piece 35, which waits in
    // spare cell 36.
    QTest::newRow("board to spare") << 12 << 37 << MoveOutcome::Moved;
    QTest::newRow("board to board") << 3 << 34 << MoveOutcome::Moved;
    QTest::newRow("spare to spare") << 36 << 42 << MoveOutcome::Moved;
    QTest::newRow("the last piece home") << 36 << 34 << MoveOutcome::Completed;
    QTest::newRow("onto an occupied cell") << 12 << 13 << MoveOutcome::Refused;
    QTest::newRow("from an empty cell") << 37 << 38 << MoveOutcome::Refused;
    QTest::newRow("onto the source itself") << 36 << 36 << MoveOutcome::Refused;
}

void PuzzleBoardTest::moves()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(MoveOutcome, outcome);

    Fixture f;
    f.deal(range(1, 34) << 1, 4);
    QCOMPARE(f.board.movePiece(34, 36), MoveOutcome::Moved);
    const auto before = f.board.CellPieces();
    const QString fromFile = f.cells.shownFile(from);
    f.cells.log.clear();

    QCOMPARE(f.board.movePiece(from, to), outcome);
    QString problem;
    QVERIFY2(picturesMatchPieces(f.cells, f.board, &problem), qPrintable(problem));
    QCOMPARE(f.board.AllRight, outcome == MoveOutcome::Completed);
    if (outcome == MoveOutcome::Refused) {
        QVERIFY(f.board.CellPieces() == before);
        QVERIFY(f.cells.log.isEmpty());
        return;
    }
    // The picture itself travels: no file is read for a move.
    QCOMPARE(f.cells.log, QStringList{QStringLiteral("move %1 %2").arg(from).arg(to)});
    QCOMPARE(f.cells.shownFile(to), fromFile);
    QCOMPARE(f.board.CellPieces()[std::size_t(to)], before[std::size_t(from)]);
    QCOMPARE(f.board.CellPieces()[std::size_t(from)], 0);
}

void PuzzleBoardTest::assembledViewShowsEveryPieceButNotTheExample()
{
    Fixture f;
    f.deal(QList<int>(35, 7), 2);
    f.board.movePiece(0, 35);
    f.board.movePiece(1, 36);
    f.board.movePiece(35, 1);
    f.cells.log.clear();

    for (int time = 1; time <= 2; ++time) {
        f.board.AssembledView();
        QVERIFY(f.board.AllRight);
        QCOMPARE(cellsOf(f.board), range(1, 35));
        QString problem;
        QVERIFY2(picturesMatchPieces(f.cells, f.board, &problem), qPrintable(problem));
    }
    // Shown cell by cell, each set up for moves, with no example in between
    // and no new deal.
    QCOMPARE(f.cells.log.filter(QStringLiteral("example")).size(), 0);
    QCOMPARE(f.cells.log.filter(QStringLiteral("setup")).size(), 2 * kCells);
    QCOMPARE(f.cells.exampleLoads, 1);
    QCOMPARE(f.random.reseeds, 1);
    QCOMPARE(f.board.PictureNo, 2);
}

// Thousands of moves, legal and not, with the occasional new deal, assembled
// view and change of picture: after every step the cells show exactly the
// pieces the board holds, and the example the picture in play.
void PuzzleBoardTest::longRandomSessionKeepsThePicturesOnThePieces()
{
    Fixture f;
    f.random = ScriptedRandom(1);  // every deal after the first is free
    std::mt19937 engine(77);
    auto number = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(engine); };

    f.deal(QList<int>(35, 7), 0);
    int completed = 0;
    for (int step = 0; step < 5000; ++step) {
        const int kind = number(0, 99);
        if (kind < 1) {
            std::int16_t picture = std::int16_t(number(0, kPictures - 1));
            f.board.LoadZernitaPicture(picture);
        } else if (kind < 2) {
            f.board.AssembledView();
        } else {
            int from = number(0, kCells - 1);
            int to = number(0, kCells - 1);
            // Half the moves take a piece home when its home is free.
            const int piece = f.board.CellPieces()[std::size_t(from)];
            if (kind < 50 && piece && f.board.isEmpty(piece - 1))
                to = piece - 1;
            completed += f.board.movePiece(from, to) == MoveOutcome::Completed ? 1 : 0;
        }
        QString problem;
        QVERIFY2(picturesMatchPieces(f.cells, f.board, &problem),
                 qPrintable(QStringLiteral("step %1: ").arg(step) + problem));
        QCOMPARE(f.cells.example(), f.board.pieceFile(f.board.PictureNo, 0));
        QCOMPARE(f.board.AllRight, f.board.isComplete());
    }
    qInfo("moves that completed the picture: %d", completed);
    QVERIFY(completed > 0);
}

QTEST_MAIN(PuzzleBoardTest)
#include "test_puzzle_board.moc"
