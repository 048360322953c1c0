#pragma once

#include "pictures/OwnPicture.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

// A slot's own picture goes into the user's folder whole or not at all: the
// 36 files (72 with the double-size siblings) are written into a hidden
// folder beside the slot, which then changes places with the slot's folder,
// so a crash, a full disk or a killed program leaves the old picture or the
// new one, never a mix. Nothing of the old picture outlives the swap: a
// double-size sibling of an earlier photo would show the wrong picture.
namespace pictures {

// Called after each file written into the hidden folder with the number of
// files so far; returning false stops there as a crash would, leaving the
// hidden folder behind. For tests.
using WriteHook = std::function<bool(int filesWritten)>;

// Writes 0.jpg and the pieces 1.jpg … 35.jpg into slotFolder (created with
// its parents as needed), and when twice holds a picture its double-size
// siblings 0@2x.jpg … 35@2x.jpg beside them. An empty string on success,
// otherwise what went wrong, in Russian, naming the folder.
QString writeSlot(const QString& slotFolder, const QImage& whole, const QList<QImage>& pieces,
                  const TwicePicture& twice, const WriteHook& hook = {});
// The same without double-size siblings.
QString writeSlot(const QString& slotFolder, const QImage& whole, const QList<QImage>& pieces,
                  const WriteHook& hook = {});

// Removes the slot's own files, so the installed picture shows again.
QString removeSlot(const QString& slotFolder);

// Finishes or undoes what an interrupted write left: the slot keeps the
// picture it had before the interrupted swap, or the new one if the swap
// was through. Writing and removing do this first.
void settleSlot(const QString& slotFolder);

// Whether the slot holds an own picture: its whole picture is in place.
bool hasOwnPicture(const QString& slotFolder);

}  // namespace pictures
