#pragma once

// The moves of the picture puzzle that the rules and the view of a round
// both answer, from one position: the picture in order but piece 35, which
// waits in spare cell 36.

#include "game/Round.h"

#include <QtTest>

Q_DECLARE_METATYPE(game::MoveOutcome)

namespace picture_moves {

inline void addRows()
{
    using game::MoveOutcome;
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<MoveOutcome>("outcome");
    QTest::newRow("board to spare") << 12 << 37 << MoveOutcome::Moved;
    QTest::newRow("board to board") << 3 << 34 << MoveOutcome::Moved;
    QTest::newRow("spare to spare") << 36 << 42 << MoveOutcome::Moved;
    QTest::newRow("the last piece home") << 36 << 34 << MoveOutcome::Completed;
    QTest::newRow("onto an occupied cell") << 12 << 13 << MoveOutcome::Refused;
    QTest::newRow("from an empty cell") << 37 << 38 << MoveOutcome::Refused;
    QTest::newRow("onto the source itself") << 36 << 36 << MoveOutcome::Refused;
    QTest::newRow("past the last cell") << 36 << 43 << MoveOutcome::Refused;
}

}  // namespace picture_moves
