#pragma once
// The hand cursor, written as a Windows .cur file byte by byte.

#include <QByteArray>
#include <QImage>
#include <QPoint>

namespace artgen {

constexpr int kCursorSide = 32;

// A white-gloved pointing hand with a black outline, kCursorSide × scale
// pixels square; *hotSpot receives the tip of the index finger.
QImage drawHandCursor(QPoint* hotSpot, int scale = 1);

// One square image of up to 256 pixels a side, 32-bit BGRA plus the AND
// mask (1 = transparent).
QByteArray encodeCursor(const QImage& image, QPoint hotSpot);

}  // namespace artgen
