/*
 * Checks CellCursor, which turns arrow, Home, End, Tab, Space and Escape keys and cell clicks into
 * cursor moves and pick-up or put-down steps, against a FakeBoard that holds a window's pieces.
 * layout gives the cursor a window's areas, boardFor fills matching cells, and play feeds a letter
 * script to press or click. keysAndClicks compares the cursor cell, the held source cell, the
 * pieces and the log of moves the cursor asked the board for. stepsTellTheWindowWhatHappened
 * compares the last CursorStep, and focusFromOutsideAndBack the cursor cell each area keeps across
 * focus and enter.
 */
#include "game/CellCursor.h"

#include <QtTest>

#include <vector>

using namespace game;

namespace {

// The cell numbering of the windows: the puzzle's 35 board cells and 8 spare
// cells; the cup puzzle's 25 and 4; the song stage's ten pictures and ten
// lines; the menu's four buttons.
std::vector<CursorArea> layout(const QString& window)
{
    // Each area is a grid whose cells are numbered from the fourth value on; the rows below show
    // the second value is its width and the third its height: in the puzzle R R D goes 0, 1, 2, 7,
    // and nine Downs stop at 30, the first cell of the seventh row.
    if (window == "puzzle")
        return {{AreaRole::Pieces, 5, 7, 0, 0}, {AreaRole::Pieces, 4, 2, 35, 0}};
    if (window == "cup")
        return {{AreaRole::Pieces, 5, 5, 0, 0}, {AreaRole::Pieces, 1, 4, 25, 0}};
    // The song's pictures and lines differ in the last value, and the rows below expect a line
    // carried to the pictures to go back untouched, while the puzzle's two areas, both 0, let Tab
    // carry a piece from one to the other.
    if (window == "song")
        return {{AreaRole::Pieces, 5, 2, 0, 0}, {AreaRole::Pieces, 5, 2, 10, 1}};
    // Any other name gives the menu: one row of four cells whose Space yields an Activate step,
    // not a pick-up.
    return {{AreaRole::Activate, 4, 1, 0, 0}};
}

// A board that holds numbered pieces: the puzzles take a piece only into an
// empty cell, the song stage exchanges any two cells.
struct FakeBoard {
    std::vector<int> pieces;
    // True only for the song: the move then swaps into an occupied cell instead of refusing.
    bool exchange = false;
    // Every move the cursor asked for, refused ones too, each written as from>to.
    QStringList moves;

    // The lambdas capture this, so rules must be called on the board that outlives the cursor, as
    // the tests do on their local board, and never on a temporary.
    CellCursor::Board rules()
    {
        return {
            [this](int cell) { return pieces[size_t(cell)] != 0; },
            [this](int from, int to) {
                // Logged before the check, so a refused move still shows, as in the row where 0>1
                // is refused.
                moves << QStringLiteral("%1>%2").arg(from).arg(to);
                if (!exchange && pieces[size_t(to)] != 0)
                    return false;
                // With an empty target the swap moves the piece and leaves 0 behind: 35>6 gives
                // 6=7 and 35=0.
                std::swap(pieces[size_t(from)], pieces[size_t(to)]);
                return true;
            },
        };
    }
};

// Every cell holds piece cell + 1, except that the puzzles' cell 6 is empty
// and its piece lies in the first spare cell.
FakeBoard boardFor(const QString& window)
{
    FakeBoard board;
    // Board cells plus spare cells: 35+8 and 25+4; the song's 20 and the menu's 4 all count as
    // board cells and start full.
    const int cells = window == "puzzle" ? 43 : window == "cup" ? 29 : window == "song" ? 20 : 4;
    const int boardCells = window == "puzzle" ? 35 : window == "cup" ? 25 : cells;
    for (int i = 0; i < cells; ++i)
        board.pieces.push_back(i < boardCells ? i + 1 : 0);
    if (window == "puzzle" || window == "cup") {
        // The puzzles need an empty board cell and a loose piece to test putting down: piece 7
        // goes from cell 6 to the first spare cell, index 35 or 25.
        board.pieces[6] = 0;
        board.pieces[size_t(boardCells)] = 7;
    }
    board.exchange = window == "song";
    return board;
}

// "R" "L" "U" "D" arrows, "H" Home, "E" End, "T" Tab, "B" Shift+Tab, "S"
// Space, "X" Escape, "c12" a click on cell 12. False, naming it, at a key
// with no such name: played as some other key it would test something else.
bool play(CellCursor& cursor, const QString& keys, QList<CursorStep>* steps = nullptr)
{
    static const QHash<QString, CursorKey> kKeys = {
        {"R", CursorKey::Right}, {"L", CursorKey::Left},   {"U", CursorKey::Up},  {"D", CursorKey::Down},
        {"H", CursorKey::Home},  {"E", CursorKey::End},    {"T", CursorKey::Tab}, {"B", CursorKey::Backtab},
        {"S", CursorKey::Press}, {"X", CursorKey::Escape},
    };
    for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) {
        bool isClick = false;
        // A key is a click only when 'c' is followed by a number; a bare "c" or "cx" falls through
        // to the lookup and fails.
        const int cell = key.startsWith('c') ? key.mid(1).toInt(&isClick) : -1;
        const auto named = kKeys.constFind(key);
        if (!isClick && named == kKeys.cend()) {
            qWarning("no key is called \"%s\"", qPrintable(key));
            return false;
        }
        // named is dereferenced only when the key is not a click, so the failed lookup for a click
        // is never used.
        const CursorStep step = isClick ? cursor.click(cell) : cursor.press(*named);
        if (steps)
            steps->append(step);
    }
    return true;
}

}  // namespace

class CellCursorTest : public QObject {
    Q_OBJECT
private slots:
    void keysAndClicks_data();
    void keysAndClicks();
    void stepsTellTheWindowWhatHappened_data();
    void stepsTellTheWindowWhatHappened();
    void focusFromOutsideAndBack();
};

void CellCursorTest::keysAndClicks_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("held");         // -1: nothing in hand
    QTest::addColumn<QString>("changed");  // "cell=piece …" after the keys
    QTest::addColumn<QString>("moves");    // the moves handed to the board

    // clang-format off
    QTest::newRow("start") << "puzzle" << "" << 0 << -1 << "" << "";
    QTest::newRow("right and down") << "puzzle" << "R R D" << 7 << -1 << "" << "";
    QTest::newRow("left edge stops") << "puzzle" << "L U" << 0 << -1 << "" << "";
    QTest::newRow("right edge stops") << "puzzle" << "E R D" << 34 << -1 << "" << "";
    QTest::newRow("bottom edge stops") << "puzzle" << "D D D D D D D D D" << 30 << -1 << "" << "";
    QTest::newRow("home and end") << "puzzle" << "E H" << 0 << -1 << "" << "";
    QTest::newRow("tab to the spare cells") << "puzzle" << "R T" << 35 << -1 << "" << "";
    QTest::newRow("tab back finds the board cell") << "puzzle" << "R T R B" << 1 << -1 << "" << "";
    QTest::newRow("spare grid is four wide") << "puzzle" << "T E U L" << 37 << -1 << "" << "";
    QTest::newRow("pick up") << "puzzle" << "R S" << 1 << 1 << "" << "";
    QTest::newRow("an empty cell has nothing to pick up") << "puzzle" << "R D S" << 6 << -1 << "" << "";
    // T goes to spare cell 35, S picks up piece 7, B returns to the board cell the cursor left
    // (0), and R D reaches empty cell 6, where S places it.
    QTest::newRow("put into an empty cell") << "puzzle" << "T S B R D S" << 6 << -1 << "6=7 35=0" << "35>6";
    QTest::newRow("put back on the source") << "puzzle" << "R S S" << 1 << -1 << "" << "";
    QTest::newRow("escape puts back") << "puzzle" << "R S X" << 1 << -1 << "" << "";
    // held names the source cell, here 0, which keeps its piece while the refused move is still
    // logged.
    QTest::newRow("occupied target keeps the piece in hand") << "puzzle" << "S R S" << 1 << 0 << "" << "0>1";
    QTest::newRow("then an empty cell takes it") << "puzzle" << "S R S D S" << 6 << -1 << "0=0 6=1" << "0>1 0>6";
    QTest::newRow("tab carries a piece to the spare cells") << "puzzle" << "S T R S" << 36 << -1 << "0=0 36=1" << "0>36";
    // A second Tab leaves the last area, which puts the piece back without any move.
    QTest::newRow("tab past the areas puts back") << "puzzle" << "S T T" << 35 << -1 << "" << "";
    QTest::newRow("click picks up, click places") << "puzzle" << "c35 c6" << 6 << -1 << "6=7 35=0" << "35>6";
    QTest::newRow("click on the source puts back") << "puzzle" << "c35 c35" << 35 << -1 << "" << "";
    QTest::newRow("click on an occupied cell keeps it") << "puzzle" << "c35 c2" << 2 << 35 << "" << "35>2";
    QTest::newRow("cup spare column") << "cup" << "T D D D D" << 28 << -1 << "" << "";
    QTest::newRow("cup spare into the board") << "cup" << "T S B R D S" << 6 << -1 << "6=7 25=0" << "25>6";
    QTest::newRow("song pictures exchange") << "song" << "S E S" << 9 << -1 << "0=10 9=1" << "0>9";
    // The song's grids are five wide: T goes to 10, D to 15, and the exchange swaps pieces 11 and
    // 16.
    QTest::newRow("song lines exchange") << "song" << "T S D S" << 15 << -1 << "10=16 15=11" << "10>15";
    QTest::newRow("a line carried to the pictures goes back") << "song" << "T S B" << 0 << -1 << "" << "";
    QTest::newRow("a line clicked onto a picture goes back") << "song" << "c12 c3" << 3 << -1 << "" << "";
    QTest::newRow("menu walks its buttons") << "menu" << "R R R R" << 3 << -1 << "" << "";
    QTest::newRow("menu buttons hold nothing") << "menu" << "R S" << 1 << -1 << "" << "";
    // In the menu's single area Tab walks the buttons instead of leaving.
    QTest::newRow("tab walks the menu's buttons") << "menu" << "T T" << 2 << -1 << "" << "";
    QTest::newRow("shift+tab walks them back") << "menu" << "E B" << 2 << -1 << "" << "";
    // clang-format on
}

void CellCursorTest::keysAndClicks()
{
    QFETCH(QString, window);
    QFETCH(QString, keys);
    QFETCH(int, cursor);
    QFETCH(int, held);
    QFETCH(QString, changed);
    QFETCH(QString, moves);

    FakeBoard board = boardFor(window);
    const std::vector<int> before = board.pieces;
    CellCursor c(layout(window), board.rules());
    QVERIFY(play(c, keys));

    QCOMPARE(c.cell(), cursor);
    QCOMPARE(c.held().value_or(-1), held);
    // Starts from the pieces before the keys and applies the row's cell=piece pairs, so every cell
    // not listed must stay unchanged.
    std::vector<int> expected = before;
    for (const QString& pair : changed.split(' ', Qt::SkipEmptyParts))
        expected[size_t(pair.section('=', 0, 0).toInt())] = pair.section('=', 1).toInt();
    QCOMPARE(board.pieces, expected);
    QCOMPARE(board.moves.join(' '), moves);
}

void CellCursorTest::stepsTellTheWindowWhatHappened_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("from");

    // clang-format off
    QTest::newRow("edge") << "puzzle" << "L" << int(CursorStep::Nothing) << 0 << -1;
    QTest::newRow("arrow") << "puzzle" << "D" << int(CursorStep::Moved) << 5 << -1;
    QTest::newRow("pick up") << "puzzle" << "S" << int(CursorStep::PickedUp) << 0 << -1;
    // cell is where the cursor stood for the step and from is the source of the piece it concerns;
    // -1 when the step carried none.
    QTest::newRow("put back") << "puzzle" << "S R X" << int(CursorStep::PutBack) << 1 << 0;
    QTest::newRow("placed") << "puzzle" << "T S B R D S" << int(CursorStep::Placed) << 6 << 35;
    QTest::newRow("refused") << "puzzle" << "S R S" << int(CursorStep::Refused) << 1 << 0;
    // A step that leaves reports the cell it left from: 35 after the second Tab, 0 for Shift+Tab
    // from the first cell.
    QTest::newRow("tab past the last area") << "puzzle" << "T T" << int(CursorStep::LeaveForward) << 35 << -1;
    QTest::newRow("shift+tab before the first") << "puzzle" << "B" << int(CursorStep::LeaveBackward) << 0 << -1;
    QTest::newRow("escape with nothing held") << "puzzle" << "X" << int(CursorStep::Cancel) << 0 << -1;
    QTest::newRow("menu button opens") << "menu" << "E S" << int(CursorStep::Activate) << 3 << -1;
    // In an Activate area a click only moves the cursor; Space is what yields Activate.
    QTest::newRow("click on a menu button only follows") << "menu" << "c2" << int(CursorStep::Nothing) << 2 << -1;
    // clang-format on
}

void CellCursorTest::stepsTellTheWindowWhatHappened()
{
    QFETCH(QString, window);
    QFETCH(QString, keys);
    QFETCH(int, kind);
    QFETCH(int, cell);
    QFETCH(int, from);

    FakeBoard board = boardFor(window);
    CellCursor c(layout(window), board.rules());
    QList<CursorStep> steps;
    QVERIFY(play(c, keys, &steps));
    QVERIFY(!steps.isEmpty());
    const CursorStep last = steps.constLast();
    QCOMPARE(int(last.kind), kind);
    QCOMPARE(last.cell, cell);
    QCOMPARE(last.from, from);
}

void CellCursorTest::focusFromOutsideAndBack()
{
    FakeBoard board = boardFor("puzzle");
    CellCursor c(layout("puzzle"), board.rules());
    // Focusing a spare cell switches the cursor to the second area.
    c.focus(40);
    QCOMPARE(c.areaIndex(), 1);
    QCOMPARE(c.cell(), 40);
    // enter(true) comes in at the first area, at its own cursor cell 0; enter(false) comes in at
    // the last, still at 40.
    c.enter(true);
    QCOMPARE(c.cell(), 0);
    c.enter(false);
    QCOMPARE(c.cell(), 40);  // each area keeps its own cursor cell
    c.focus(99);             // not a cell of the cursor
    QCOMPARE(c.cell(), 40);
    // A click outside every area changes nothing and reports Nothing.
    QCOMPARE(c.click(99).kind, CursorStep::Nothing);
}

QTEST_GUILESS_MAIN(CellCursorTest)
#include "test_cell_cursor.moc"
