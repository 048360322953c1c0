#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>

// Where things lie in the asset tree. The game, the content generator, the
// install rules, the contact sheet and the tests all take the tree's names
// from here, so that renaming a folder is one change in this file.
//
// tools/CMakeLists.txt and tools/contact-sheet.sh read the names of this
// file as text: keep each name on a line of its own, written
//     inline constexpr QStringView kName = u"name";
namespace layout {

// The folders at the top of the tree; the install rules take every name
// of the form k…Folder.
inline constexpr QStringView kCursorFolder = u"cursor";
inline constexpr QStringView kIdeaFolder = u"ideaimg";
inline constexpr QStringView kPictureFolder = u"imagin";
inline constexpr QStringView kStoryFolder = u"kroko";

inline constexpr QStringView kTopFolders[] = {kCursorFolder, kIdeaFolder, kPictureFolder, kStoryFolder};

// In kCursorFolder: the hand shown over everything that can be clicked.
inline constexpr QStringView kHandCursorFile = u"h_point.cur";

// In kIdeaFolder: the song of the task window and its words with their times.
inline constexpr QStringView kSongFile = u"3405m.wav";
inline constexpr QStringView kLyricsFile = u"3405m.lrc";

// In kPictureFolder: the picture puzzle's eight pictures, in the order of
// its choice screen, each a folder of its pieces.
inline constexpr QStringView kAnimals = u"animal";
inline constexpr QStringView kPlants = u"pflantz";

// Also in kPictureFolder, in a user's own folder only: the parent's own
// captions of the choice screen.
inline constexpr QStringView kCaptionsFile = u"captions.txt";

struct PuzzlePicture {
    QStringView kind;  // kAnimals or kPlants
    QStringView name;  // the picture's folder inside it
};

inline constexpr PuzzlePicture kPuzzlePictures[] = {
    {kAnimals, u"dog2"}, {kPlants, u"zwet"},  {kAnimals, u"bose"},    {kPlants, u"zwet1"},
    {kPlants, u"zwet3"}, {kAnimals, u"dog1"}, {kAnimals, u"pingvin"}, {kAnimals, u"dog3"},
};

// In kStoryFolder: the task window's ten story pictures, img1 … img10, each
// a folder of its pieces.
inline constexpr QStringView kStoryPicturePrefix = u"img";
inline constexpr int kStoryPictures = 10;

inline QString storyPictureFolder(int k)
{
    return kStoryPicturePrefix.toString() + QString::number(k);
}

// A path relative to the tree's root, its parts joined by '/', as the
// generator, the install rules and the tests write it.
inline QString relativePath(std::initializer_list<QStringView> parts)
{
    QString path;
    for (QStringView part : parts) {
        if (!path.isEmpty())
            path += u'/';
        path += part;
    }
    return path;
}

inline QString relativePath(const PuzzlePicture& picture)
{
    return relativePath({kPictureFolder, picture.kind, picture.name});
}

inline QString relativePath(int storyPicture)
{
    return relativePath({kStoryFolder, storyPictureFolder(storyPicture)});
}

// The same path as the windows write it, each part behind a backslash
// ("\cursor\h_point.cur"); assets::path() maps it onto the system.
inline QString backslashPath(std::initializer_list<QStringView> parts)
{
    QString path;
    for (QStringView part : parts) {
        path += u'\\';
        path += part;
    }
    return path;
}

// A folder's path as the windows write it, closed by the backslash that a
// file name is appended to ("\kroko\img3\").
inline QString backslashFolder(std::initializer_list<QStringView> parts)
{
    return backslashPath(parts) + u'\\';
}

}  // namespace layout
