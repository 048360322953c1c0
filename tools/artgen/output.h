#pragma once
// Writing the files: JPEG pictures, puzzle pieces and raw byte files.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace artgen {

constexpr int kPieceSide = 64;
constexpr int kJpegQuality = 90;

// Each throws ContentError when the file cannot be written.
void writeJpeg(const QImage &image, const QString &path);
void writeBytes(const QByteArray &bytes, const QString &path);

// The whole picture as 0.jpg and its squares as 1.jpg … n.jpg, row by row
// from the top left. The pieces are cut from the drawing, not from the
// compressed 0.jpg, so they carry no second generation of JPEG noise.
void writePuzzle(const QImage &picture, const QString &folder, int columns, int rows);

} // namespace artgen
