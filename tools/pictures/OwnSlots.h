#pragma once

#include "pictures/PictureCheck.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// The eight pictures of the choice screen as the companion program offers
// them: slot 1 … 8, counted as a person counts them, left to right and then
// the second row. A slot's own files lie in the user's folder under the
// slot's folder of the asset tree, with the same names.
namespace ownpictures {

constexpr int kFirstSlot = 1;
constexpr int kLastSlot = 8;

bool isSlot(int slot);
// The folder of the slot's own files in the user's folder.
QString ownFolder(int slot);
// The slot's whole picture, found where the game finds it.
QString shownPicture(int slot);
bool isOwn(int slot);
// The caption of the design and the one the user gave (empty when none).
QString designCaption(int slot);

// A photo cut for a slot, with what the check found; ready to be saved.
struct Draft {
    QImage whole;
    QList<QImage> pieces;
    QList<pictures::Finding> findings;
    // What it was cut from: the double-size picture is made only when the
    // draft is saved, not each time the crop moves.
    QImage photo;
    QRect crop;
};
Draft cut(const QImage& photo, QRect crop);

// What the check found, told in a few lines: a picture with a big sky can
// give hundreds of pairs, and the first ones say enough.
QStringList warnings(const QList<pictures::Finding>& findings);

// Saves a draft into the slot with its caption (empty: the design's caption
// shows), with the double-size siblings where the crop has the pixels for
// them. An empty string on success, else a Russian message.
QString save(int slot, const Draft& draft, const QString& caption);
// Removes the slot's own picture and caption.
QString reset(int slot);

// The captions the user gave, kSlots of them; *error tells a damaged file.
QStringList ownCaptions(QString* error);

}  // namespace ownpictures
