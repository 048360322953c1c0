#include "output.h"

#include "scene.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QSaveFile>

namespace artgen {

void writeBytes(const QByteArray &bytes, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ContentError(QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()));
}

void writeJpeg(const QImage &image, const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        throw ContentError(QStringLiteral("%1: cannot encode: %2").arg(path, writer.errorString()));
    writeBytes(bytes, path);
}

void writePuzzle(const QImage &picture, const QString &folder, int columns, int rows)
{
    if (picture.width() != columns * kPieceSide || picture.height() != rows * kPieceSide)
        throw ContentError(QStringLiteral("%1: the picture is %2 × %3, not %4 × %5 pieces")
                               .arg(folder).arg(picture.width()).arg(picture.height()).arg(columns).arg(rows));
    writeJpeg(picture, folder + QStringLiteral("/0.jpg"));
    for (int n = 1; n <= columns * rows; ++n) {
        const int row = (n - 1) / columns;
        const int column = (n - 1) % columns;
        const QImage piece = picture.copy(column * kPieceSide, row * kPieceSide, kPieceSide, kPieceSide);
        writeJpeg(piece, folder + QStringLiteral("/%1.jpg").arg(n));
    }
}

} // namespace artgen
