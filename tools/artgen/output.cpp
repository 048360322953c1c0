#include "output.h"

#include "assets/AssetPaths.h"
#include "contenterror.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent>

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

namespace {

// Whole or not at all: a build stopped half way leaves no file cut short.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("%1: cannot write: %2").arg(path, file.errorString());
    return {};
}

}  // namespace

QString scaledName(const QString& file, int scale)
{
    if (scale == 1)
        return file;
    if (scale == 2)
        return assets::twiceName(file);
    throw ContentError(QStringLiteral("%1: no file name for scale %2").arg(file).arg(scale));
}

void OutputSet::add(const QString& path, const QByteArray& bytes)
{
    QMutexLocker lock(&mutex_);
    files_.append({path, bytes});
}

void OutputSet::addPuzzle(const QString& folder, const QImage& picture, int columns, int rows, int scale)
{
    const int side = kPieceSide * scale;
    if (picture.width() != columns * side || picture.height() != rows * side)
        throw ContentError(QStringLiteral("%1: the picture is %2 × %3, not %4 × %5 pieces of %6")
                               .arg(folder)
                               .arg(picture.width())
                               .arg(picture.height())
                               .arg(columns)
                               .arg(rows)
                               .arg(side));
    auto file = [&](int n) { return folder + QLatin1Char('/') + scaledName(QStringLiteral("%1.jpg").arg(n), scale); };
    addJpeg(file(0), picture);
    for (int n = 1; n <= columns * rows; ++n) {
        const int row = (n - 1) / columns;
        const int column = (n - 1) % columns;
        addJpeg(file(n), picture.copy(column * side, row * side, side, side));
    }
}

void OutputSet::writeAll() const
{
    QMutexLocker lock(&mutex_);
    QSet<QString> folders;
    for (const auto& file : files_)
        folders.insert(QFileInfo(file.first).absolutePath());
    for (const QString& folder : folders)
        QDir().mkpath(folder);
    // Each file reaches the disk before it takes its name. One after another,
    // those waits were most of the generator's time; side by side, the file
    // system gathers them into a few. The threads wait on the disk, not on
    // the processors, so there are more of them than processors.
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    QMutex failed;
    QStringList errors;
    QtConcurrent::blockingMap(&pool, QList(files_), [&](const QPair<QString, QByteArray>& file) {
        if (const QString error = writeFile(file.first, file.second); !error.isEmpty()) {
            QMutexLocker errorLock(&failed);
            errors.append(error);
        }
    });
    if (!errors.isEmpty()) {
        errors.sort();
        throw ContentError(errors.first());
    }
}

}  // namespace artgen
