#include "game/CellNames.h"

#include <QtTest>

using game::Board;

class CellNamesTest : public QObject {
    Q_OBJECT
private slots:
    void namesSayWhereACellIsAndWhatItHolds_data();
    void namesSayWhereACellIsAndWhatItHolds();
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
    QTest::newRow("emptied cell") << 35 << 8 << 6 << "Ряд 2, место 2: пусто";
    QTest::newRow("piece at home") << 35 << 8 << 13 << "Ряд 3, место 4: кусочек на своём месте";
    QTest::newRow("last board cell") << 35 << 8 << 34 << "Ряд 7, место 5: кусочек на своём месте";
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

    Board board({boardCells, spareCells, 5});
    board.assemble();
    QVERIFY(board.move(0, boardCells) != game::MoveOutcome::Refused);
    QVERIFY(board.move(6, 0) != game::MoveOutcome::Refused);
    QCOMPARE(game::pieceCellName(board, cell), name);
}

QTEST_GUILESS_MAIN(CellNamesTest)
#include "test_cell_names.moc"
