#pragma once

#include <QString>

// The picture puzzle's eight pictures (layout::kPuzzlePictures), in the order
// of its choice screen. The game and the companion program that replaces
// them take the list from here.
namespace assets {

inline constexpr int kPuzzlePictures = 8;

// The caption of a picture's frame on the choice screen.
QString pictureCaption(int choice);

// The folder beside the program that holds the picture's "0.jpg" and its
// pieces, written as the windows write it ("\imagin\animal\dog2\").
QString pictureFolder(int choice);

}  // namespace assets
