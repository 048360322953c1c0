/*
 * Checks the words a screen reader gets for puzzle cells: pieceCellName, which says where a cell
 * is and what piece it holds, and moveAnnouncement, which says what a cursor step did. Both tests
 * build the same Round: assembled, then piece 1 moved from cell 0 to the first spare cell and
 * piece 7 from cell 6 to cell 0. The board thus has a piece away from home, an emptied cell,
 * pieces at home and a filled spare cell.
 */
#include "game/CellNames.h"

#include <QtTest>

using game::Round;

class CellNamesTest : public QObject {
    Q_OBJECT
private slots:
    void namesSayWhereACellIsAndWhatItHolds_data();
    void namesSayWhereACellIsAndWhatItHolds();
    void announcementsSayWhatAStepDid_data();
    void announcementsSayWhatAStepDid();
};

void CellNamesTest::namesSayWhereACellIsAndWhatItHolds_data()
{
    QTest::addColumn<int>("boardCells");
    QTest::addColumn<int>("spareCells");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("name");

    // Both boards assembled, then piece 1 into the first spare cell and
    // piece 7 into the first board cell.
    // clang-format off
    QTest::newRow("first cell, another piece") << 35 << 8 << 0 << "Ряд 1, место 1: кусочек для ряда 2, места 2";
    // Places count 1 to 5 along a row: cell 6 is row 2, place 2, and cell 13 is row 3, place 4,
    // since 13 / 5 = 2 and 13 % 5 = 3.
    QTest::newRow("emptied cell") << 35 << 8 << 6 << "Ряд 2, место 2: пусто";
    QTest::newRow("piece at home") << 35 << 8 << 13 << "Ряд 3, место 4: кусочек на своём месте";
    QTest::newRow("last board cell") << 35 << 8 << 34 << "Ряд 7, место 5: кусочек на своём месте";
    // Spare cells are counted from 1 after the board cells, so 35 is the first; its piece is named
    // by its home, row 1, place 1.
    QTest::newRow("spare cell with a piece") << 35 << 8 << 35 << "Запасная ячейка 1: кусочек для ряда 1, места 1";
    QTest::newRow("last spare cell") << 35 << 8 << 42 << "Запасная ячейка 8: пусто";
    QTest::newRow("cup: last board cell") << 25 << 4 << 24 << "Ряд 5, место 5: кусочек на своём месте";
    QTest::newRow("cup: spare cell") << 25 << 4 << 25 << "Запасная ячейка 1: кусочек для ряда 1, места 1";
    QTest::newRow("cup: last spare cell") << 25 << 4 << 28 << "Запасная ячейка 4: пусто";
    // clang-format on
}

void CellNamesTest::namesSayWhereACellIsAndWhatItHolds()
{
    QFETCH(int, boardCells);
    QFETCH(int, spareCells);
    QFETCH(int, cell);
    QFETCH(QString, name);

    // Five places to a row, as the names above count them: 35 board cells give 7 rows, 25 give 5.
    Round board({5, boardCells / 5, spareCells});
    board.assemble();
    // Both moves must land for the names to hold; the second fills cell 0, which the first
    // emptied.
    QVERIFY(board.move(0, boardCells) != game::MoveOutcome::Refused);
    QVERIFY(board.move(6, 0) != game::MoveOutcome::Refused);
    QCOMPARE(game::pieceCellName(board, cell), name);
}

void CellNamesTest::announcementsSayWhatAStepDid_data()
{
    using game::CursorStep;
    QTest::addColumn<int>("boardCells");
    QTest::addColumn<int>("spareCells");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("said");

    // The boards as above: the step has already changed them.
    // clang-format off
    QTest::newRow("pick up, another piece") << 35 << 8 << int(CursorStep::PickedUp) << 0 << -1 << "Взят кусочек для ряда 2, места 2";
    QTest::newRow("pick up from a spare cell") << 35 << 8 << int(CursorStep::PickedUp) << 35 << -1 << "Взят кусочек для ряда 1, места 1";
    QTest::newRow("set down in a spare cell") << 35 << 8 << int(CursorStep::Placed) << 35 << 0 << "Кусочек положен в запасную ячейку 1";
    // The step has already happened, so the words follow what the cell now holds: cell 0 has piece
    // 7, away from home, while cell 13 holds its own piece and gets the shorter praise.
    QTest::newRow("set down away from home") << 35 << 8 << int(CursorStep::Placed) << 0 << 36 << "Кусочек положен на ряд 1, место 1";
    QTest::newRow("set down at home") << 35 << 8 << int(CursorStep::Placed) << 13 << 36 << "Кусочек на своём месте";
    QTest::newRow("put back") << 35 << 8 << int(CursorStep::PutBack) << 0 << 0 << "Кусочек возвращён";
    // A refusal names the occupied cell only when the target holds a piece: 13 does, the emptied 6
    // does not.
    QTest::newRow("refused, cell taken") << 35 << 8 << int(CursorStep::Refused) << 13 << 0 << "Сюда нельзя: ячейка занята";
    QTest::newRow("refused, cell empty") << 35 << 8 << int(CursorStep::Refused) << 6 << 0 << "Сюда нельзя";
    QTest::newRow("cup: set down in the last spare cell") << 25 << 4 << int(CursorStep::Placed) << 28 << 0 << "Кусочек положен в запасную ячейку 4";
    // Cursor moves and Nothing steps give an empty text.
    QTest::newRow("cursor move says nothing") << 35 << 8 << int(CursorStep::Moved) << 1 << -1 << "";
    QTest::newRow("nothing says nothing") << 35 << 8 << int(CursorStep::Nothing) << 6 << -1 << "";
    // clang-format on
}

void CellNamesTest::announcementsSayWhatAStepDid()
{
    QFETCH(int, boardCells);
    QFETCH(int, spareCells);
    QFETCH(int, kind);
    QFETCH(int, cell);
    QFETCH(int, from);
    QFETCH(QString, said);

    Round board({5, boardCells / 5, spareCells});
    board.assemble();
    QVERIFY(board.move(0, boardCells) != game::MoveOutcome::Refused);
    QVERIFY(board.move(6, 0) != game::MoveOutcome::Refused);
    // The step is built from its kind, the cursor cell and the source cell, in that order.
    QCOMPARE(game::moveAnnouncement(board, {game::CursorStep::Kind(kind), cell, from}), said);
}

QTEST_GUILESS_MAIN(CellNamesTest)
#include "test_cell_names.moc"
