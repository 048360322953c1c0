#include "files/Picture.h"

#include "assets/AssetPaths.h"
#include "files/Failure.h"
#include "files/UnpackedPicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtGlobal>

#include <thread>

namespace files {
namespace {

// Far beyond any picture of the game, small enough that decoding a hostile
// header cannot exhaust memory.
constexpr int kMaxSide = 8192;
constexpr qint64 kMaxPixels = 16'000'000;
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

bool isJpeg(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xD8");
}

const QString kCutShort = QStringLiteral("файл обрезан или испорчен: картинка записана не до конца");

// A piece cut short must not pass for a good one: the end marker is missing
// from a file that was simply cut.
bool jpegEndsWithItsMarker(const QByteArray& bytes)
{
    qsizetype end = bytes.size();
    while (end > 2 && bytes.at(end - 1) == '\0')
        --end;
    return end >= 4 && bytes.at(end - 2) == '\xFF' && bytes.at(end - 1) == '\xD9';
}

// libjpeg treats damaged or missing image data as a warning and returns a
// picture grey from there on; its warnings reach us only through Qt's message
// handler, so they are caught there while a JPEG is decoded.
class DecoderWarnings {
public:
    DecoderWarnings()
    {
        count_ = 0;
        decoding_ = std::this_thread::get_id();
        previous_ = qInstallMessageHandler(&DecoderWarnings::note);
    }
    ~DecoderWarnings() { qInstallMessageHandler(previous_); }
    DecoderWarnings(const DecoderWarnings&) = delete;
    DecoderWarnings& operator=(const DecoderWarnings&) = delete;

    bool any() const { return count_ > 0; }

private:
    // The song's player may speak from its own threads meanwhile: that is
    // not the decoder's warning, and goes where it went before.
    static void note(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (std::this_thread::get_id() == decoding_)
            ++count_;
        else if (previous_)
            previous_(type, context, text);
    }

    static inline int count_ = 0;
    static inline std::thread::id decoding_;
    static inline QtMessageHandler previous_ = nullptr;
};

QString decodeJpeg(QImageReader& reader, QImage* image)
{
    const DecoderWarnings warnings;
    if (!reader.read(image) || warnings.any()) {
        *image = QImage();
        return kCutShort;
    }
    return {};
}

QString readBytes(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (!QFileInfo::exists(path))
        return QStringLiteral("файл не найден");
    if (QFileInfo(path).isDir())
        return QStringLiteral("вместо файла лежит папка");
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("файл не удаётся прочитать");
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
    return decodePicture(bytes, image);
}

QString decodePicture(QByteArray bytes, QImage* image)
{
    if (unpacked::isUnpacked(bytes))
        return unpacked::decode(bytes, image);

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Named, the format needs only its own decoder: a reader left to guess
    // loads every image plugin Qt has (and the SVG library with one), which
    // the first window would wait for.
    QImageReader reader(&buffer, isJpeg(bytes) ? QByteArrayLiteral("jpeg") : QByteArray());
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return QStringLiteral("файл не является картинкой или испорчен");
    if (size.width() > kMaxSide || size.height() > kMaxSide || qint64(size.width()) * size.height() > kMaxPixels)
        return QStringLiteral("картинка слишком велика (%1 × %2 точек)").arg(size.width()).arg(size.height());
    if (isJpeg(bytes))
        return jpegEndsWithItsMarker(bytes) ? decodeJpeg(reader, image) : kCutShort;
    if (!reader.read(image))
        return QStringLiteral("картинка испорчена и не читается");
    return {};
}

QPixmap loadPicture(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QString file = assets::locate(path);
    QImage image;
    if (QString problem = readPicture(file, &image); !problem.isEmpty())
        fail(QStringLiteral("Не удалось загрузить картинку «%1»: %2.").arg(file, problem));
    return QPixmap::fromImage(std::move(image));
}

}  // namespace files
