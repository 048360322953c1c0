/*
 * Maps a choice-screen index to its caption and to its picture's backslash-written folder, with
 * both looked up at the same position.
 */
#include "assets/PuzzlePictures.h"

#include "assets/TreeLayout.h"

#include <iterator>

namespace assets {
namespace {

// In the order of the tree's puzzle pictures.
constexpr const char16_t* kCaptions[kPuzzlePictures] = {
    u"Собака", u"Цветок", u"Белый медведь", u"Соцветие", u"Желтый цветок", u"Собачки", u"Пингвины", u"Щенок",
};
// Keeps the caption table and the tree's picture list the same length, so one index serves both.
static_assert(std::size(layout::kPuzzlePictures) == kPuzzlePictures);

}  // namespace

QString pictureCaption(int choice)
{
    // choice must lie in 0…kPuzzlePictures − 1; neither function checks it.
    return QString::fromUtf16(kCaptions[choice]);
}

QString pictureFolder(int choice)
{
    const layout::PuzzlePicture& picture = layout::kPuzzlePictures[choice];
    return layout::backslashFolder({layout::kPictureFolder, picture.kind, picture.name});
}

}  // namespace assets
