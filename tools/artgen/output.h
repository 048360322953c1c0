#pragma once
// The files we make. Everything is encoded in memory first and written
// only when every part has succeeded, so a mistake in one scene never
// leaves a half-new tree behind.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>

#include "files/UnpackedPicture.h"

namespace artgen {

constexpr int kPieceSide = 64;
constexpr int kJpegQuality = 90;

QByteArray encodeJpeg(const QImage& image);

// The name of a file drawn at scale: the file's own at 1, its double-size
// sibling's at 2 ("7.jpg" → "7@2x.jpg", the game's rule).
QString scaledName(const QString& file, int scale);

class OutputSet {
public:
    // Thread-safe: the workers add their files as they finish them.
    void add(const QString& path, const QByteArray& bytes);
    void addJpeg(const QString& path, const QImage& image) { add(path, encodeJpeg(image)); }
    void addUnpacked(const QString& path, const QImage& image) { add(path, files::unpacked::encode(image)); }

    // The whole picture as 0.jpg and its squares as 1.jpg … n.jpg, row by
    // row from the top left. The pieces are cut from the drawing, not from
    // the compressed 0.jpg, so they carry no second generation of JPEG noise.
    // A picture drawn at scale 2 gives the double-size siblings, 0@2x.jpg …
    // n@2x.jpg, its squares scale times kPieceSide.
    void addPuzzle(const QString& folder, const QImage& picture, int columns, int rows, int scale = 1);

    // Throws ContentError on the first file that cannot be written.
    void writeAll() const;

private:
    mutable QMutex mutex_;
    QList<QPair<QString, QByteArray>> files_;
};

}  // namespace artgen
