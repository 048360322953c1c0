/*
 * Connects the companion program's slots 1 … 8 to the game's asset tree and the user's captions
 * file. Each slot maps to a choice index one lower, which names its folder and its design caption.
 * cut turns a photo and a crop into a Draft with pieces and findings. save and reset change files
 * and captions in an order that refuses before anything is written.
 */
#include "OwnSlots.h"

#include "assets/AssetPaths.h"
#include "assets/PuzzlePictures.h"
#include "pictures/Captions.h"
#include "pictures/OwnPicture.h"
#include "pictures/SlotWriter.h"

#include <algorithm>

namespace ownpictures {

// The slot count, the asset picture count and kSlots must agree, or the build stops.
static_assert(kLastSlot - kFirstSlot + 1 == assets::kPuzzlePictures);
static_assert(pictures::kSlots == assets::kPuzzlePictures);

namespace {

int choiceOf(int slot)
{
    // Slot 1 gives 0 and slot 8 gives 7; the range is not checked here.
    return slot - kFirstSlot;
}

QString captionsFile()
{
    return pictures::captionsFile(assets::userFolder());
}

// Sets one line of the captions file, keeping the others.
QString storeCaption(int slot, const QString& caption)
{
    QString error;
    QStringList lines = ownCaptions(&error);
    if (!error.isEmpty())
        return error + QStringLiteral(". Удалите этот файл, и подписи станут прежними");
    lines[choiceOf(slot)] = caption;
    return pictures::writeCaptions(captionsFile(), lines);
}

}  // namespace

bool isSlot(int slot)
{
    return slot >= kFirstSlot && slot <= kLastSlot;
}

QString ownFolder(int slot)
{
    return assets::path(assets::userFolder(), assets::pictureFolder(choiceOf(slot)));
}

bool isOwn(int slot)
{
    return pictures::hasOwnPicture(ownFolder(slot));
}

QString shownPicture(int slot)
{
    return assets::locate(assets::path(assets::appPath(), assets::pictureFolder(choiceOf(slot)))
                          + assets::pieceFileName(0));
}

QString designCaption(int slot)
{
    return assets::pictureCaption(choiceOf(slot));
}

QStringList ownCaptions(QString* error)
{
    pictures::Captions captions = pictures::readCaptions(captionsFile());
    *error = captions.error;
    return captions.lines;
}

Draft cut(const QImage& photo, QRect crop)
{
    Draft draft;
    draft.whole = pictures::wholePicture(photo, crop);
    draft.pieces = pictures::cutPieces(draft.whole);
    draft.findings = pictures::checkPieces(draft.pieces);
    draft.photo = photo;
    draft.crop = crop;
    return draft;
}

QStringList warnings(const QList<pictures::Finding>& findings)
{
    constexpr int kShown = 8;
    QStringList lines;
    // Twelve findings give eight lines, plus one line that tells of the other four.
    for (int i = 0; i < std::min<int>(kShown, findings.size()); ++i)
        lines << findings.at(i).explanation() + QLatin1Char('.');
    if (findings.size() > kShown)
        lines << QStringLiteral("…и ещё %1 таких мест.").arg(findings.size() - kShown);
    return lines;
}

QString save(int slot, const Draft& draft, const QString& caption)
{
    // Everything that can be refused is refused before the first file is written.
    QString error = pictures::captionProblem(caption);
    // Reads the captions file only to learn whether it is damaged.
    if (error.isEmpty())
        ownCaptions(&error);
    if (!error.isEmpty())
        return error;
    error = pictures::writeSlot(ownFolder(slot), draft.whole, draft.pieces,
                                pictures::twicePicture(draft.photo, draft.crop));
    // The caption is stored only after the files are written.
    return error.isEmpty() ? storeCaption(slot, caption) : error;
}

QString reset(int slot)
{
    // The caption goes first, so a damaged captions file stops the reset before any file is
    // removed.
    const QString error = storeCaption(slot, {});
    return error.isEmpty() ? pictures::removeSlot(ownFolder(slot)) : error;
}

}  // namespace ownpictures
