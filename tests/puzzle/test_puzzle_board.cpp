// The picture puzzle's state behind its window, a round of the game: the
// deal of the picture in play, the picture folders, the moves and the
// assembled view. The rules themselves are the game's round, and what the
// cells show of it the toolkit's view of a round, each tested on its own.
#include "puzzle/BoardDoubles.h"

#include "support/PictureMoves.h"

#include <QtTest>

using namespace puzzle;
using game::MoveOutcome;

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
    Fixture() : board(random) { board.setPictureDirs(kRoot); }

    void deal(const QList<int>& draws, std::int16_t nomer)
    {
        random.then(kDealDraws, draws);
        board.LoadZernitaPicture(nomer);
    }

    ScriptedRandom random;
    PuzzleBoard board;
};

QList<int> sparesOf(const PuzzleBoard& board)
{
    return QList<int>(board.CellPieces().begin() + kBoardCells, board.CellPieces().end());
}

}  // namespace

class PuzzleBoardTest : public QObject {
    Q_OBJECT
private slots:
    void dealKeepsThePictureNumber();
    void completeDealIsNotReported();
    void pictureFolders();
    void moves_data();
    void moves();
    void assembledViewKeepsThePicture();
};

void PuzzleBoardTest::dealKeepsThePictureNumber()
{
    Fixture f;
    std::int16_t nomer = 6;
    f.board.PictureNo = 3;
    f.deal(range(34, 1) << 1, nomer);

    QCOMPARE(nomer, 6);
    QCOMPARE(f.board.PictureNo, 6);
    QCOMPARE(f.random.reseeds, 1);
    QCOMPARE(cellsOf(f.board), range(34, 1) << 35);
    QCOMPARE(sparesOf(f.board), QList<int>(kSpareCells, 0));
    QVERIFY(!f.board.AllRight);
    QCOMPARE(f.board.pieceFile(f.board.PictureNo, 35), f.board.PictureDirs[6] + QStringLiteral("35.jpg"));
}

// A deal that comes out complete sets AllRight, and the first move after it
// takes a piece out: nothing completes until it goes back.
void PuzzleBoardTest::completeDealIsNotReported()
{
    Fixture f;
    f.deal(range(1, 34) << 20, 1);
    QVERIFY(f.board.AllRight);
    QCOMPARE(cellsOf(f.board), range(1, 35));
    QCOMPARE(f.board.move(20, 40), MoveOutcome::Moved);
    QVERIFY(!f.board.AllRight);
    QCOMPARE(f.board.move(40, 20), MoveOutcome::Completed);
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
    picture_moves::addRows();
}

void PuzzleBoardTest::moves()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(MoveOutcome, outcome);

    Fixture f;
    f.deal(range(1, 34) << 1, 4);
    QCOMPARE(f.board.move(34, 36), MoveOutcome::Moved);
    const auto before = f.board.CellPieces();

    QCOMPARE(f.board.move(from, to), outcome);
    QCOMPARE(f.board.AllRight, outcome == MoveOutcome::Completed);
    if (outcome == MoveOutcome::Refused) {
        QVERIFY(f.board.CellPieces() == before);
        return;
    }
    QCOMPARE(f.board.CellPieces()[std::size_t(to)], before[std::size_t(from)]);
    QCOMPARE(f.board.CellPieces()[std::size_t(from)], 0);
}

void PuzzleBoardTest::assembledViewKeepsThePicture()
{
    Fixture f;
    f.deal(QList<int>(35, 7), 2);
    f.board.move(0, 35);
    f.board.move(1, 36);
    f.board.move(35, 1);

    for (int time = 1; time <= 2; ++time) {
        f.board.AssembledView();
        QVERIFY(f.board.AllRight);
        QCOMPARE(cellsOf(f.board), range(1, 35));
        QCOMPARE(sparesOf(f.board), QList<int>(kSpareCells, 0));
    }
    // No new deal, and the same picture.
    QCOMPARE(f.random.reseeds, 1);
    QCOMPARE(f.board.PictureNo, 2);
}

QTEST_MAIN(PuzzleBoardTest)
#include "test_puzzle_board.moc"
