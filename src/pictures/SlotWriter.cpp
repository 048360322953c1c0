#include "pictures/SlotWriter.h"

#include "assets/AssetPaths.h"
#include "pictures/OwnPicture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace pictures {
namespace {

constexpr int kJpegQuality = 92;

// The hidden neighbours of a slot: "new" holds the new picture while it is
// written, "old" the old one while it is swapped out, and "gone" a removed
// picture on its way out, which unlike the old one never comes back.
QString beside(const QString& slot, const char* what)
{
    const QFileInfo info(slot);
    return info.path() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') + QLatin1String(what);
}

// Written and flushed to the disk, so that the rename that follows cannot
// overtake the data after a power cut.
bool writeJpeg(const QString& file, const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", kJpegQuality))
        return false;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = out.write(bytes) == bytes.size() && out.flush();
    return written && ::fsync(out.handle()) == 0;
}

bool removeFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir() && !info.isSymLink())
        return QDir(folder).removeRecursively();
    return QFile::remove(folder);
}

// A picture of the slot and its pieces, at scale times their size.
bool isCut(const QImage& whole, const QList<QImage>& pieces, int scale)
{
    return pieces.size() == kPieces && whole.size() == kWholeSize * scale;
}

using NamedPictures = QList<QPair<QString, QImage>>;

// The whole picture as 0.jpg and its pieces as 1.jpg … 35.jpg, or at scale 2
// under their double-size siblings' names, 0@2x.jpg … 35@2x.jpg.
NamedPictures named(const QImage& whole, const QList<QImage>& pieces, int scale)
{
    NamedPictures files;
    for (int n = 0; n <= pieces.size(); ++n) {
        const QString file = assets::pieceFileName(n);
        files.append({scale == 2 ? assets::twiceName(file) : file, n == 0 ? whole : pieces.at(n - 1)});
    }
    return files;
}

// Every file of the slot, or none when a picture is not cut as the board
// needs it.
std::optional<NamedPictures> slotFiles(const QImage& whole, const QList<QImage>& pieces, const TwicePicture& twice)
{
    const bool hasTwice = !twice.whole.isNull() || !twice.pieces.isEmpty();
    if (!isCut(whole, pieces, 1) || (hasTwice && !isCut(twice.whole, twice.pieces, 2)))
        return std::nullopt;
    NamedPictures files = named(whole, pieces, 1);
    if (hasTwice)
        files += named(twice.whole, twice.pieces, 2);
    return files;
}

// The files of the new picture, all of them or an error; *stopped tells
// when the hook ended the writing.
QString writeFiles(const QString& folder, const NamedPictures& files, const WriteHook& hook, bool* stopped)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("Не удалось создать папку «%1»").arg(folder);
    for (int i = 0; i < files.size(); ++i) {
        const QString file = folder + QLatin1Char('/') + files.at(i).first;
        if (!writeJpeg(file, files.at(i).second))
            return QStringLiteral("Не удалось записать «%1»: нет места на диске или нет права на запись").arg(file);
        *stopped = hook && !hook(i + 1);
        if (*stopped)
            return QStringLiteral("Запись прервана после %1 файлов").arg(i + 1);
    }
    return {};
}

// Exchanges two folders in one step, where the file system can: the slot
// never stands empty, and afterwards `fresh` holds the old picture.
bool exchange(const QString& fresh, const QString& slot)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(fresh).constData(), AT_FDCWD, QFile::encodeName(slot).constData(),
                       RENAME_EXCHANGE)
           == 0;
}

// The written folder takes the slot's place. Where folders cannot be
// exchanged, the old picture is renamed aside first and removed last; a
// crash in between is settled by the next run.
QString swapIn(const QString& fresh, const QString& slot)
{
    const bool hadOwn = QFileInfo::exists(slot);
    if (hadOwn && exchange(fresh, slot)) {
        removeFolder(fresh);
        return {};
    }
    const QString old = beside(slot, "old");
    const bool swapped = (!hadOwn || QDir().rename(slot, old)) && QDir().rename(fresh, slot);
    if (!swapped) {
        if (hadOwn && !QFileInfo::exists(slot))
            QDir().rename(old, slot);
        removeFolder(fresh);
        return QStringLiteral("Не удалось заменить картинку в «%1»: нет права на запись").arg(slot);
    }
    removeFolder(old);
    return {};
}

}  // namespace

void settleSlot(const QString& slotFolder)
{
    const QString slot = QDir::cleanPath(slotFolder);
    removeFolder(beside(slot, "new"));
    removeFolder(beside(slot, "gone"));
    const QString old = beside(slot, "old");
    if (!QFileInfo::exists(old))
        return;
    if (QFileInfo::exists(slot))
        removeFolder(old);
    else
        QDir().rename(old, slot);
}

QString writeSlot(const QString& slotFolder, const QImage& whole, const QList<QImage>& pieces, const WriteHook& hook)
{
    return writeSlot(slotFolder, whole, pieces, TwicePicture(), hook);
}

QString writeSlot(const QString& slotFolder, const QImage& whole, const QList<QImage>& pieces,
                  const TwicePicture& twice, const WriteHook& hook)
{
    const std::optional<NamedPictures> files = slotFiles(whole, pieces, twice);
    if (!files)
        return QStringLiteral("Картинка не разрезана на %1 кусочков").arg(kPieces);
    const QString slot = QDir::cleanPath(slotFolder);
    if (!QDir().mkpath(QFileInfo(slot).path()))
        return QStringLiteral("Не удалось создать папку «%1»").arg(QFileInfo(slot).path());
    settleSlot(slot);
    const QString fresh = beside(slot, "new");
    if (QFileInfo::exists(fresh) || QFileInfo(fresh).isSymLink())
        return QStringLiteral("Не удалось убрать «%1»: уберите её вручную").arg(fresh);
    bool stopped = false;
    const QString error = writeFiles(fresh, *files, hook, &stopped);
    if (!error.isEmpty()) {
        // A stopped hook stands for a crash, and what a crash leaves stays.
        if (!stopped)
            removeFolder(fresh);
        return error;
    }
    return swapIn(fresh, slot);
}

QString removeSlot(const QString& slotFolder)
{
    const QString slot = QDir::cleanPath(slotFolder);
    settleSlot(slot);
    if (!QFileInfo::exists(slot))
        return {};
    // Aside first, so the game never meets a folder with half its files gone.
    const QString gone = beside(slot, "gone");
    if (!QDir().rename(slot, gone))
        return QStringLiteral("Не удалось убрать картинку из «%1»: нет права на запись").arg(slot);
    if (!removeFolder(gone))
        return QStringLiteral("Не удалось удалить «%1»: удалите папку вручную").arg(gone);
    return {};
}

bool hasOwnPicture(const QString& slotFolder)
{
    return QFileInfo::exists(QDir::cleanPath(slotFolder) + QLatin1Char('/') + assets::pieceFileName(0));
}

}  // namespace pictures
