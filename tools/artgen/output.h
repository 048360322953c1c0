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

class OutputSet {
public:
    // Thread-safe: the workers add their files as they finish them.
    void add(const QString& path, const QByteArray& bytes);
    void addJpeg(const QString& path, const QImage& image) { add(path, encodeJpeg(image)); }
    void addUnpacked(const QString& path, const QImage& image) { add(path, toolkit::unpacked::encode(image)); }

    // The whole picture as 0.jpg and its squares as 1.jpg … n.jpg, row by
    // row from the top left. The pieces are cut from the drawing, not from
    // the compressed 0.jpg, so they carry no second generation of JPEG noise.
    void addPuzzle(const QString& folder, const QImage& picture, int columns, int rows);

    // Throws ContentError on the first file that cannot be written.
    void writeAll() const;

private:
    mutable QMutex mutex_;
    QList<QPair<QString, QByteArray>> files_;
};

}  // namespace artgen
