#pragma once

#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QString>

namespace files {

struct CursorImage {
    QImage image;
    QPoint hotSpot;
};

// Decodes the first cursor of a Windows .cur file: a BMP (1, 4, 8, 24 or
// 32 bits with its AND mask) or a PNG, and the hot spot from the directory
// entry, which Qt's own ICO reader drops. Returns the problem in Russian, or
// an empty string on success.
QString parseCursor(const QByteArray& bytes, CursorImage* cursor);

// Reads and decodes the cursor file; returns the problem in Russian, or an
// empty string on success.
QString readCursorFile(const QString& file, CursorImage* cursor);

// The cursor picture in the file that an asset path stands for; a file that
// cannot be read ends the program with a message naming it.
CursorImage loadCursorImage(const QString& path);

// The cursor in the file at path; a file that cannot be read ends the program
// with a message naming it.
QCursor loadCursor(const QString& path);

}  // namespace files
