#pragma once

#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QString>

namespace toolkit {

struct CursorImage {
    QImage image;
    QPoint hotSpot;
};

// Decodes the first cursor of a Windows .cur file: a BMP (1, 4, 8, 24 or
// 32 bits with its AND mask) or a PNG, and the hot spot from the directory
// entry, which Qt's own ICO reader drops. Returns the problem in Russian, or
// an empty string on success.
QString parseCursor(const QByteArray& bytes, CursorImage* cursor);

// The cursor in the file at path; a file that cannot be read ends the program
// with a message naming it.
QCursor loadCursor(const QString& path);

}  // namespace toolkit
