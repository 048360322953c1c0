#pragma once

#include <QString>
#include <QStringList>

// The parent's own captions of the choice screen: a UTF-8 text file in the
// user's folder with one line for each picture, in the order of the choice
// screen. An empty or missing line keeps the picture's own caption.
namespace pictures {

constexpr int kSlots = 8;
// What the choice frame shows on one line in the game's font.
constexpr int kCaptionLength = 20;
// Eight full lines with room to spare; anything longer is no captions file.
constexpr qint64 kMaxCaptionsBytes = 1024;

// The captions file under a folder (the user's own folder).
QString captionsFile(const QString& folder);

struct Captions {
    QStringList lines;  // always kSlots entries, empty where none is given
    QString error;      // Russian, naming the file, when the file is damaged
};

// A missing file gives no captions and no error.
Captions readCaptions(const QString& file);

// Empty when the caption can stand in a frame, otherwise why not.
QString captionProblem(const QString& caption);

// Writes the captions in one step (a new file renamed over the old); with no
// caption left the file is removed. An empty string on success.
QString writeCaptions(const QString& file, const QStringList& lines);

}  // namespace pictures
