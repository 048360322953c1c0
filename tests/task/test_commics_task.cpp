/*
 * Checks CommicsTask without any window: how scripted draws become the picture and line orders and
 * the 25-piece deal, which moves the board accepts, assembling, the story check, what begin writes
 * into the state, the file paths derived from it, index failures and reading the song lines.
 * ScriptedTask gives the task a ScriptedRandom while keeping a pointer to it, so each case writes
 * its draws down before the call that consumes them. Helpers turn the state's arrays into lists,
 * so whole orders and boards compare in one step.
 */
#include "support/Failures.h"
#include "task/CommicsTask.h"
#include "task/TaskDraws.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace commics;

namespace {

// Ten lines for begin; lineOfTextCell answers with these, picked by the line order.
const QStringList kLines = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};

// Copies the ten order entries only; the arrays hold an eleventh entry, index 10, which orders
// checks stays 0.
QList<int> orderOf(const CommicsState::Numbers11& order)
{
    QList<int> values;
    for (int i = 0; i < kStories; ++i)
        values << order[i];
    return values;
}

// Both ends are included and each read goes through CellPieces(i), so cellsOf(s, 0, 30) gives all
// 31 entries and an index past 0 … 30 fails as indexOutsideAnArrayFails expects.
QList<int> cellsOf(const CommicsState& state, int from, int to)
{
    QList<int> values;
    for (int i = from; i <= to; ++i)
        values << state.CellPieces(i);
    return values;
}

QList<int> oneToN(int n)
{
    QList<int> values;
    for (int v = 1; v <= n; ++v)
        values << v;
    return values;
}

// The list is taken by value and sorted, then must read first, first + 1, …: {2, 0, 1} with first
// 0 passes, {0, 0, 2} fails at index 1, and an empty list passes.
bool isPermutation(QList<int> values, int first)
{
    std::sort(values.begin(), values.end());
    for (int i = 0; i < values.size(); ++i) {
        if (values[i] != first + i)
            return false;
    }
    return true;
}

// A task whose draws are written down; script it before the shuffle runs. With
// a seed, the draws past the script are free.
struct ScriptedTask {
    // random is declared before task, so the pointer is set before the task takes ownership of the
    // same object; the task deletes it, so random is usable only while task lives.
    ScriptedTask() : random(new ScriptedRandom), task(std::unique_ptr<RandomSource>(random)) {}
    explicit ScriptedTask(unsigned seed) : random(new ScriptedRandom(seed)), task(std::unique_ptr<RandomSource>(random))
    {}
    ScriptedRandom* random;
    CommicsTask task;
    CommicsState& state() { return task.state(); }
};

// Puts both orders in identity form, the right story, leaving entry 10 untouched.
void arrange(CommicsState& state)
{
    for (int i = 0; i < kStories; ++i) {
        state.PictureOrder[i] = i;
        state.TextOrder[i] = i;
    }
}

// A failed open ends only this helper, not the calling case; the write's result is not checked.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

class CommicsTaskTest : public QObject {
    Q_OBJECT
private slots:
    void orders_data();
    void orders();
    void ordersArePermutationsThatNeverStartWithZero();
    void deal_data();
    void deal();
    void movesCountCellsFromOne_data();
    void movesCountCellsFromOne();
    void assembleSolvesAnyBoard();

    void arrangementCheck_data();
    void arrangementCheck();
    void exchangesSwapTheOrderEntries();

    void beginSetsTheRecordForANewVisit();
    void filesFollowTheRecord();
    void indexOutsideAnArrayFails_data();
    void indexOutsideAnArrayFails();

    void songLinesAreRead();
    void badSongLinesFail_data();
    void badSongLinesFail();
};

// Each row pairs the ten draws of one shuffle with the order it must give; ten zeros give an order
// starting with 1, not 0.
void CommicsTaskTest::orders_data()
{
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("ten fives") << QList<int>(10, 5) << QList<int>{5, 0, 1, 2, 3, 4, 6, 7, 8, 9};
    QTest::newRow("0 … 8 then 3") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 3}
                                  << QList<int>{9, 1, 2, 3, 4, 5, 6, 7, 8, 0};
    QTest::newRow("ten zeros") << QList<int>(10, 0) << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    QTest::newRow("all different") << QList<int>{8, 7, 6, 5, 4, 3, 2, 1, 0, 8}
                                   << QList<int>{8, 7, 6, 5, 4, 3, 2, 1, 9, 0};
}

// Both orders run the same shuffle, each with its own draws.
void CommicsTaskTest::orders()
{
    QFETCH(QList<int>, draws);
    QFETCH(QList<int>, order);
    const std::vector<int> script(draws.cbegin(), draws.cend());

    ScriptedTask t;
    // The same script twice: the first copy feeds the picture shuffle, the second the line
    // shuffle.
    t.random->then(kOrderDraws, script).then(kOrderDraws, script);
    t.task.LoadPathNumerPicture();
    t.task.LoadTextNumer();

    QCOMPARE(orderOf(t.state().PictureOrder), order);
    QCOMPARE(orderOf(t.state().TextOrder), order);
    // Each load reseeds once, so two loads leave two reseeds, and neither touches entry 10.
    QCOMPARE(t.random->reseeds, 2);
    QCOMPARE(t.state().PictureOrder[10], 0);
    QCOMPARE(t.state().TextOrder[10], 0);
}

void CommicsTaskTest::ordersArePermutationsThatNeverStartWithZero()
{
    // Seeded with no script, every draw is free; 20000 shuffles of each order must all be
    // permutations of 0 … 9 that do not start with 0.
    auto random = std::make_unique<ScriptedRandom>(20261213);
    CommicsTask task(std::move(random));
    for (int run = 0; run < 20000; ++run) {
        task.LoadPathNumerPicture();
        task.LoadTextNumer();
        for (const auto* order : {&task.state().PictureOrder, &task.state().TextOrder}) {
            const QList<int> values = orderOf(*order);
            QVERIFY2(isPermutation(values, 0), qPrintable(QStringLiteral("run %1").arg(run)));
            QVERIFY((*order)[0] != 0);
        }
    }
}

void CommicsTaskTest::deal_data()
{
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QList<int>>("board");

    // With 25 sevens piece 7 lands in cell 1 and the rest follow in ascending order; 1 … 24 then
    // 24 gives the solved board; 24 … 1 then 1 gives 24 … 1 then 25.
    QList<int> sevens(25, 7);
    QList<int> sevenFirst{7};
    for (int piece = 1; piece <= 25; ++piece) {
        if (piece != 7)
            sevenFirst << piece;
    }
    QTest::newRow("25 sevens") << sevens << sevenFirst;

    QList<int> ascending = oneToN(24);
    QTest::newRow("1 … 24 then 24") << (ascending + QList<int>{24}) << oneToN(25);

    QList<int> descending;
    for (int v = 24; v >= 1; --v)
        descending << v;
    QTest::newRow("24 … 1 then 1") << (descending + QList<int>{1}) << (descending + QList<int>{25});
}

void CommicsTaskTest::deal()
{
    QFETCH(QList<int>, draws);
    QFETCH(QList<int>, board);

    ScriptedTask t;
    t.random->then(kDeckDraws, std::vector<int>(25, 1));
    t.task.dealPuzzle(1);
    t.task.movePiece(3, 27);  // left over from a move before the deal
    t.random->then(kDeckDraws, std::vector<int>(draws.cbegin(), draws.cend()));
    // The second deal has to clear the spare cell filled above as well as place new pieces, and
    // leave cells 0 and 30 empty.
    t.task.dealPuzzle(4);

    // The window's cells 1 … 25 in reading order, then the spare cells; 0 and 30 lie outside.
    QCOMPARE(cellsOf(t.state(), 1, 25), board);
    QCOMPARE(cellsOf(t.state(), 26, 29), QList<int>(4, 0));
    QCOMPARE(t.state().CellPieces(0), 0);
    QCOMPARE(t.state().CellPieces(30), 0);
    QCOMPARE(t.state().cup.PictureNo, 4);
    // AllRight holds only for the row whose deal is already solved.
    QCOMPARE(t.state().cup.AllRight, board == oneToN(25));
}

void CommicsTaskTest::movesCountCellsFromOne_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("moves");
    // Cells 1 … 25 are the board, 26 … 29 the spare cells, and 0 and 30 lie outside.
    QTest::newRow("first cell to last spare") << 1 << 29 << true;
    QTest::newRow("last board cell to first spare") << 25 << 26 << true;
    QTest::newRow("onto an occupied cell") << 1 << 25 << false;
    QTest::newRow("onto entry 0, outside the board") << 1 << 0 << false;
    QTest::newRow("onto entry 30, outside the board") << 1 << 30 << false;
}

void CommicsTaskTest::movesCountCellsFromOne()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(bool, moves);
    ScriptedTask t;
    // Assembling first gives every row the same solved board to start from.
    t.task.assemble();
    QVERIFY(t.state().cup.AllRight);

    // A move needs an empty target inside 1 … 29, so an occupied cell and entries 0 and 30 are
    // refused and AllRight stays.
    QCOMPARE(t.task.movePiece(source, target), moves ? game::MoveOutcome::Moved : game::MoveOutcome::Refused);
    QCOMPARE(t.state().cup.AllRight, !moves);
    QCOMPARE(t.task.isEmptyCell(source), moves);
    if (moves) {
        QCOMPARE(t.state().CellPieces(target), source);
        // Moving the piece back solves the board again and reports Completed rather than Moved.
        QCOMPARE(t.task.movePiece(target, source), game::MoveOutcome::Completed);
        QVERIFY(t.state().cup.AllRight);
    }
    // Whatever the row, the board ends solved with entry 0 and every spare cell empty.
    QCOMPARE(cellsOf(t.state(), 0, 30), QList<int>{0} << oneToN(25) << QList<int>(5, 0));
}

void CommicsTaskTest::assembleSolvesAnyBoard()
{
    ScriptedTask t;
    t.random->then(kDeckDraws, std::vector<int>(25, 3));
    t.task.dealPuzzle(2);
    // A piece sits in spare cell 29 when assembling starts; it must come back to the board, and
    // the picture number must stay 2.
    t.task.movePiece(1, 29);
    t.task.assemble();
    QCOMPARE(cellsOf(t.state(), 1, 25), oneToN(25));
    QCOMPARE(cellsOf(t.state(), 26, 29), QList<int>(4, 0));
    QVERIFY(t.state().cup.AllRight);
    QCOMPARE(t.state().cup.PictureNo, 2);
}

void CommicsTaskTest::arrangementCheck_data()
{
    QTest::addColumn<int>("pictureA");
    QTest::addColumn<int>("pictureB");
    QTest::addColumn<int>("lineA");
    QTest::addColumn<int>("lineB");
    QTest::addColumn<bool>("right");
    // Equal indices exchange an entry with itself and change nothing, so the first row keeps the
    // identity orders.
    QTest::newRow("right") << 0 << 0 << 0 << 0 << true;
    QTest::newRow("two lines exchanged") << 0 << 0 << 2 << 7 << false;
    QTest::newRow("two pictures exchanged") << 0 << 9 << 0 << 0 << false;
    QTest::newRow("both exchanged") << 3 << 4 << 3 << 4 << false;
}

void CommicsTaskTest::arrangementCheck()
{
    QFETCH(int, pictureA);
    QFETCH(int, pictureB);
    QFETCH(int, lineA);
    QFETCH(int, lineB);
    QFETCH(bool, right);
    ScriptedTask t;
    arrange(t.state());
    t.task.exchangePictures(pictureA, pictureB);
    t.task.exchangeLines(lineA, lineB);
    // StoryRight starts opposite to the expected result, so the check has to write it either way.
    t.state().StoryRight = !right;
    t.task.RigthtCommics();
    QCOMPARE(t.state().StoryRight, right);
}

void CommicsTaskTest::exchangesSwapTheOrderEntries()
{
    ScriptedTask t;
    // The first list goes to the pictures and the second to the lines, giving the orders written
    // below.
    t.random->then(kOrderDraws, {0, 1, 2, 3, 4, 5, 6, 7, 8, 3}).then(kOrderDraws, std::vector<int>(10, 5));
    t.task.begin(QStringLiteral("/game"), kLines);
    // pictures 9 1 2 3 4 5 6 7 8 0, lines 5 0 1 2 3 4 6 7 8 9
    t.task.exchangePictures(9, 0);
    // Exchanging line cells 0 and 5 swaps entries 5 and 4, giving 4 0 1 2 3 5 …; cell 0 then shows
    // kLines[4], "five", and cell 5 kLines[5], "six".
    t.task.exchangeLines(0, 5);
    QCOMPARE(orderOf(t.state().PictureOrder), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(orderOf(t.state().TextOrder), (QList<int>{4, 0, 1, 2, 3, 5, 6, 7, 8, 9}));
    QCOMPARE(t.task.lineOfTextCell(0), QStringLiteral("five"));
    QCOMPARE(t.task.lineOfTextCell(5), QStringLiteral("six"));
}

void CommicsTaskTest::beginSetsTheRecordForANewVisit()
{
    ScriptedTask t(1);  // any orders: the test looks only at their kind
    t.state().TaskDone = true;
    t.state().PuzzleCount = 10;
    t.state().StoryRight = true;
    t.state().DropIndex = 7;
    t.task.begin(QStringLiteral("/game"), kLines);

    const CommicsState& s = t.state();
    QCOMPARE(s.AppPath, QStringLiteral("/game"));
    QVERIFY(!s.TaskDone);
    // TaskDone is stored as 0 when false and as -1 once markDone runs.
    QCOMPARE(s.TaskDone.stored(), 0);
    QCOMPARE(s.PuzzleCount, 0);
    // Story folders are numbered from 1, so index 0 is img1 and index 9 img10, with index 10 left
    // empty.
    QCOMPARE(s.StoryDirs[0], QStringLiteral("/game/kroko/img1/"));
    QCOMPARE(s.StoryDirs[9], QStringLiteral("/game/kroko/img10/"));
    QVERIFY(s.StoryDirs[10].isEmpty());
    QCOMPARE(s.SongLines[0], QStringLiteral("one"));
    QCOMPARE(s.SongLines[9], QStringLiteral("ten"));
    QVERIFY(s.SongLines[10].isEmpty());
    QCOMPARE(s.IdeaDir, QStringLiteral("/game/ideaimg/"));
    QVERIFY(isPermutation(orderOf(s.PictureOrder), 0));
    QVERIFY(isPermutation(orderOf(s.TextOrder), 0));
    // Always written before they are read, so a new visit leaves them be.
    QVERIFY(s.StoryRight);
    QCOMPARE(s.DropIndex, 7);

    t.task.markDone();
    QCOMPARE(s.TaskDone.stored(), -1);
}

void CommicsTaskTest::filesFollowTheRecord()
{
    ScriptedTask t;
    t.random->then(kOrderDraws, std::vector<int>(10, 5)).then(kOrderDraws, std::vector<int>(10, 0));
    t.random->then(kDeckDraws, std::vector<int>(25, 7));
    t.task.begin(QStringLiteral("/game"), kLines);
    t.task.dealPuzzle(t.task.nextPuzzle());

    // The dealt picture equals the first entry of the picture order, 5, whose folder is img6.
    QCOMPARE(t.state().cup.PictureNo, 5);
    // The 25 sevens put piece 7 in cell 1, so cell 1's file is 7.jpg while cell 25 keeps piece 25.
    QCOMPARE(t.task.piecePath(1), QStringLiteral("/game/kroko/img6/7.jpg"));
    QCOMPARE(t.task.piecePath(25), QStringLiteral("/game/kroko/img6/25.jpg"));
    QCOMPARE(t.task.storyPicturePath(9), QStringLiteral("/game/kroko/img10/0.jpg"));
    // Cell 0 shows kLines[TextOrder[0]], kLines[1] or "two"; cell 9 has TextOrder[9] = 0 and shows
    // "one".
    QCOMPARE(t.task.lineOfTextCell(0), QStringLiteral("two"));
    QCOMPARE(t.task.lineOfTextCell(9), QStringLiteral("one"));
    QCOMPARE(t.task.songPath(), QStringLiteral("/game/ideaimg/3405m.wav"));
    t.task.countPuzzle();
    // After one counted puzzle the cup file is 11.jpg; after ten counts the last puzzle is reached
    // and the file is 1010.jpg.
    QCOMPARE(t.task.cupPath(), QStringLiteral("/game/ideaimg/11.jpg"));
    for (int k = 1; k < 10; ++k)
        t.task.countPuzzle();
    QVERIFY(t.task.isLastPuzzle());
    QCOMPARE(t.task.cupPath(), QStringLiteral("/game/ideaimg/1010.jpg"));
}

void CommicsTaskTest::indexOutsideAnArrayFails_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("message");
    QTest::newRow("below") << -1 << "индекс -1 вне границ массива CellPieces (0 … 30)";
    QTest::newRow("above") << 31 << "индекс 31 вне границ массива CellPieces (0 … 30)";
}

void CommicsTaskTest::indexOutsideAnArrayFails()
{
    QFETCH(int, cell);
    QFETCH(QString, message);
    ScriptedTask t;
    // failureOf runs the call and returns the text of the failure it raises, which must name the
    // array and its bounds.
    const QString said = failureOf([&] { t.task.isEmptyCell(cell); });
    QVERIFY2(said.contains(message), qPrintable(said));
}

void CommicsTaskTest::songLinesAreRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines.txt"));
    // CRLF and LF both end a line and the trailing blank line is dropped, leaving ten lines with
    // the Cyrillic text and the dash kept.
    writeFile(path, "Солнце\r\nвстало\nнад\nрекой\n5\n6\n7\n8\n9\nКрокодильчик — друг!\n\n");
    const QStringList lines = readSongLines(path);
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.first(), QStringLiteral("Солнце"));
    QCOMPARE(lines.last(), QStringLiteral("Крокодильчик — друг!"));

    const QStringList builtIn = readSongLines(QStringLiteral(":/builtin/song_lines.txt"));
    QCOMPARE(builtIn.size(), 10);
}

void CommicsTaskTest::badSongLinesFail_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("problem");
    // present false means no file is written at all; the remaining rows write the content and
    // expect a count, blank or encoding problem.
    QTest::newRow("missing") << QByteArray() << false << "файл не найден";
    QTest::newRow("empty") << QByteArray() << true << "в файле 0 строк";
    QTest::newRow("nine lines") << QByteArray("1\n2\n3\n4\n5\n6\n7\n8\n9\n") << true << "в файле 9 строк";
    QTest::newRow("eleven lines") << QByteArray("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11") << true << "в файле 11 строк";
    QTest::newRow("blank line inside") << QByteArray("1\n2\n\n4\n5\n6\n7\n8\n9\n10\n") << true << "пустых 1";
    // The last line is made of bytes that are not valid UTF-8.
    QTest::newRow("not UTF-8") << QByteArray("1\n2\n3\n4\n5\n6\n7\n8\n9\n\xcf\xe5\xf1\xed\xff\n") << true
                               << "не в кодировке UTF-8";
}

void CommicsTaskTest::badSongLinesFail()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    // A name with Cyrillic letters and a space, which the failure text must repeat exactly.
    const QString path = dir.filePath(QStringLiteral("слова песни.txt"));
    if (present)
        writeFile(path, content);
    const QString said = failureOf([&] { readSongLines(path); });
    QVERIFY2(said.contains(path) && said.contains(problem), qPrintable(said));
}

QTEST_GUILESS_MAIN(CommicsTaskTest)
#include "test_commics_task.moc"
