// How long a parent waits for a phone photo (4000 × 3000 points, 12
// megapixels) to become a picture of the puzzle, step by step: decoding it
// upright, cutting the 5 : 7 part into the whole picture and its 35 pieces,
// the same at twice the size for the double-size siblings, the check that a
// child can solve it, and writing the slot whole with its siblings; and how
// much memory that takes at its peak. The photo is made first; the measuring
// runs in a fresh process of its own, so that the peak is the work's alone.

#include "support/Figures.h"

#include "pictures/OwnPicture.h"
#include "pictures/PictureCheck.h"
#include "pictures/SlotWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr QSize kPhoto(4000, 3000);
constexpr int kRuns = 5;

// A photo with grain everywhere, so that its JPEG is as big as a camera's.
bool makePhoto(const QString& file)
{
    QImage image(kPhoto, QImage::Format_RGB32);
    quint32 grain = 1;
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            grain = grain * 1664525u + 1013904223u;
            const int g = int(grain >> 27);
            line[x] = qRgb(x * 223 / kPhoto.width() + g, y * 223 / kPhoto.height() + g, ((x / 7) ^ (y / 11)) & 223);
        }
    }
    return image.save(file, "JPEG", 90);
}

// The high-water mark of this process's resident memory; unlike the
// resource usage it starts afresh with the program.
long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

int measure(const QString& photoFile)
{
    std::printf("before the first photo: peak %ld KiB\n", peakKilobytes());
    QTemporaryDir dir;
    Samples load, cut, cutTwice, check, write, whole;
    for (int run = 0; run < kRuns; ++run) {
        pictures::Photo photo;
        QImage picture;
        QList<QImage> pieces;
        pictures::TwicePicture twice;
        measure(whole, [&] {
            measure(load, [&] { photo = pictures::loadPhoto(photoFile); });
            const QRect crop = pictures::centredCrop(photo.image.size());
            measure(cut, [&] {
                picture = pictures::wholePicture(photo.image, crop);
                pieces = pictures::cutPieces(picture);
            });
            measure(cutTwice, [&] { twice = pictures::twicePicture(photo.image, crop); });
            measure(check, [&] { pictures::checkPieces(pieces); });
            measure(write, [&] {
                const QString slot = dir.filePath(QStringLiteral("imagin/animal/dog2"));
                if (!pictures::writeSlot(slot, picture, pieces, twice).isEmpty())
                    std::printf("the slot could not be written\n");
            });
        });
        if (!photo.error.isEmpty()) {
            std::printf("%s\n", qPrintable(photo.error));
            return 1;
        }
    }
    report("decode the 12-megapixel JPEG, upright", load);
    report("crop, scale to 320 × 448, cut into 35 pieces", cut);
    report("the same at 640 × 896, for the siblings", cutTwice);
    report("check: flat pieces and look-alike pairs", check);
    report("write the 72 files and swap the slot in", write);
    report("all of it", whole);
    std::printf("peak memory of the process: %ld KiB\n", peakKilobytes());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() > 1)
        return measure(app.arguments().at(1));
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    if (!makePhoto(photo)) {
        std::printf("the photo could not be made\n");
        return 1;
    }
    std::printf("photo: %d × %d, %lld KiB\n", kPhoto.width(), kPhoto.height(), QFileInfo(photo).size() / 1024);
    std::fflush(stdout);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(app.applicationFilePath(), {photo});
    child.waitForFinished(-1);
    return child.exitCode();
}
