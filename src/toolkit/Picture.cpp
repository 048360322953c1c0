/*
 * Reads a picture file into an image and checks it before decoding. The file is refused if it is
 * missing, a folder, unreadable, over 64 MiB or empty. A picture is also refused if its header
 * gives too many pixels, or if it is a JPEG without its end marker. Bytes that
 * unpacked::isUnpacked recognises bypass Qt's readers. readPicture returns a problem text, empty
 * on success, and loadPicture turns any problem into fail() with the located path.
 */
#include "toolkit/Picture.h"

#include "assets/AssetPaths.h"
#include "toolkit/Failure.h"
#include "toolkit/UnpackedPicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace toolkit {
namespace {

// Far beyond any picture of the game, small enough that decoding a hostile
// header cannot exhaust memory.
constexpr int kMaxSide = 8192;
// Checked on the product as well as each side: 4000 × 4000 = 16,000,000 passes, but 8192 × 2000 =
// 16,384,000 is refused although both sides are within kMaxSide.
constexpr qint64 kMaxPixels = 16'000'000;
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

bool isJpeg(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xD8");
}

// libjpeg treats a missing end as a warning and returns a half-grey picture;
// a piece cut short must not pass for a good one.
bool jpegIsComplete(const QByteArray& bytes)
{
    qsizetype end = bytes.size();
    // Trailing zero bytes are skipped, so "… FF D9 00 00" still counts as complete; end never
    // drops below 2.
    while (end > 2 && bytes.at(end - 1) == '\0')
        --end;
    return end >= 4 && bytes.at(end - 2) == '\xFF' && bytes.at(end - 1) == '\xD9';
}

// Returns an empty string on success; only then does bytes hold the whole file.
QString readBytes(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (!QFileInfo::exists(path))
        return QStringLiteral("файл не найден");
    if (QFileInfo(path).isDir())
        return QStringLiteral("вместо файла лежит папка");
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("файл не удаётся прочитать (%1)").arg(file.errorString());
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > kMaxFileBytes)
        return QStringLiteral("файл слишком велик для картинки (%1 байт)").arg(file.size());
    *bytes = file.readAll();
    if (bytes->isEmpty())
        return QStringLiteral("файл пуст");
    return {};
}

}  // namespace

QString readPicture(const QString& path, QImage* image)
{
    QByteArray bytes;
    if (QString problem = readBytes(path, &bytes); !problem.isEmpty())
        return problem;
    // Unpacked bytes skip the size and JPEG checks below and are judged by unpacked::decode alone.
    if (unpacked::isUnpacked(bytes))
        return unpacked::decode(bytes, image);

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Only the header is read here, so oversized pictures are refused before any pixels are
    // decoded.
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return QStringLiteral("файл не является картинкой или испорчен");
    if (size.width() > kMaxSide || size.height() > kMaxSide || qint64(size.width()) * size.height() > kMaxPixels)
        return QStringLiteral("картинка слишком велика (%1 × %2 точек)").arg(size.width()).arg(size.height());
    if (isJpeg(bytes) && !jpegIsComplete(bytes))
        return QStringLiteral("файл обрезан: картинка записана не до конца");
    if (!reader.read(image))
        return QStringLiteral("картинка испорчена (%1)").arg(reader.errorString());
    return {};
}

QPixmap loadPicture(const QString& path)
{
    // An empty path means no picture and yields a null pixmap, without a failure.
    if (path.isEmpty())
        return {};
    const QString file = assets::locate(path);
    QImage image;
    if (QString problem = readPicture(file, &image); !problem.isEmpty())
        fail(QStringLiteral("Не удалось загрузить картинку «%1»: %2.").arg(file, problem));
    return QPixmap::fromImage(std::move(image));
}

}  // namespace toolkit
