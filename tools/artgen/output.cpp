#include "output.h"

#include "contenterror.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace artgen {

QByteArray encodeJpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        throw ContentError(QStringLiteral("cannot encode a JPEG: %1").arg(writer.errorString()));
    return bytes;
}

void OutputSet::add(const QString& path, const QByteArray& bytes)
{
    QMutexLocker lock(&mutex_);
    files_.append({path, bytes});
}

void OutputSet::addPuzzle(const QString& folder, const QImage& picture, int columns, int rows)
{
    if (picture.width() != columns * kPieceSide || picture.height() != rows * kPieceSide)
        throw ContentError(QStringLiteral("%1: the picture is %2 × %3, not %4 × %5 pieces")
                               .arg(folder)
                               .arg(picture.width())
                               .arg(picture.height())
                               .arg(columns)
                               .arg(rows));
    addJpeg(folder + QStringLiteral("/0.jpg"), picture);
    for (int n = 1; n <= columns * rows; ++n) {
        const int row = (n - 1) / columns;
        const int column = (n - 1) % columns;
        addJpeg(folder + QStringLiteral("/%1.jpg").arg(n),
                picture.copy(column * kPieceSide, row * kPieceSide, kPieceSide, kPieceSide));
    }
}

void OutputSet::writeAll() const
{
    QMutexLocker lock(&mutex_);
    for (const auto& [path, bytes] : files_) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw ContentError(QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()));
    }
}

}  // namespace artgen
