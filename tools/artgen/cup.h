#pragma once
// The trophy cup that the task window draws on a page of an exercise book,
// one step for every story picture the player assembles.

#include <QImage>

namespace artgen {

constexpr int kCupStages = 10;
inline QSize cupSheetSize()
{
    return QSize(272, 203);
}

// Stage 0 is the empty page; stage 10 is the complete golden cup. The page
// keeps its size in the drawing's units, with scale pixels to each.
QImage drawCupStage(int stage, int scale = 1);

}  // namespace artgen
