#pragma once

#include <QString>

namespace commics {

// What story picture `picture` (0 … 9) shows, in a few words, for a screen
// reader: the caption line of its scene source.
QString storyCaption(int picture);

}  // namespace commics
