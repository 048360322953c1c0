#include "pictures/SlotWriter.h"

#include "assets/AssetPaths.h"
#include "pictures/OwnPicture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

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

// The files of the new picture, all of them or an error; *stopped tells
// when the hook ended the writing.
QString writeFiles(const QString& folder, const QImage& whole, const QList<QImage>& pieces, const WriteHook& hook,
                   bool* stopped)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("Не удалось создать папку «%1»").arg(folder);
    for (int n = 0; n <= pieces.size(); ++n) {
        const QString file = folder + QLatin1Char('/') + assets::pieceFileName(n);
        if (!writeJpeg(file, n == 0 ? whole : pieces.at(n - 1)))
            return QStringLiteral("Не удалось записать «%1»: нет места на диске или нет права на запись").arg(file);
        *stopped = hook && !hook(n + 1);
        if (*stopped)
            return QStringLiteral("Запись прервана после %1 файлов").arg(n + 1);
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
    if (pieces.size() != kPieces || whole.size() != kWholeSize)
        return QStringLiteral("Картинка не разрезана на %1 кусочков").arg(kPieces);
    const QString slot = QDir::cleanPath(slotFolder);
    if (!QDir().mkpath(QFileInfo(slot).path()))
        return QStringLiteral("Не удалось создать папку «%1»").arg(QFileInfo(slot).path());
    settleSlot(slot);
    const QString fresh = beside(slot, "new");
    if (QFileInfo::exists(fresh) || QFileInfo(fresh).isSymLink())
        return QStringLiteral("Не удалось убрать «%1»: уберите её вручную").arg(fresh);
    bool stopped = false;
    const QString error = writeFiles(fresh, whole, pieces, hook, &stopped);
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
