#include "game/Ladder.h"

#include <algorithm>
#include <array>

namespace game {
namespace {

// Both boards stand upright or square: the picture's 5 × 7 is five pieces
// across and seven down, and every smaller grid keeps about that shape so
// that its pieces stay close to square.
constexpr std::array<LadderStep, 5> kPictureLadder{{
    {4, 2, 2, "Четыре кусочка"},
    {6, 2, 3, "Шесть кусочков"},
    {12, 3, 4, "Двенадцать кусочков"},
    {24, 4, 6, "Двадцать четыре кусочка"},
    {35, 5, 7, "Тридцать пять кусочков"},
}};

constexpr std::array<LadderStep, 4> kStoryLadder{{
    {4, 2, 2, "Четыре кусочка"},
    {9, 3, 3, "Девять кусочков"},
    {16, 4, 4, "Шестнадцать кусочков"},
    {25, 5, 5, "Двадцать пять кусочков"},
}};

}  // namespace

std::span<const LadderStep> ladder(Puzzle puzzle)
{
    if (puzzle == Puzzle::Picture)
        return kPictureLadder;
    return kStoryLadder;
}

const LadderStep& designedStep(Puzzle puzzle)
{
    return ladder(puzzle).back();
}

const LadderStep* stepOf(Puzzle puzzle, int pieces)
{
    for (const LadderStep& step : ladder(puzzle))
        if (step.pieces == pieces)
            return &step;
    return nullptr;
}

SizeChoice SizeChoice::playable(Puzzle puzzle) const
{
    SizeChoice played = *this;
    if (!stepOf(puzzle, played.pieces))
        played.pieces = designedStep(puzzle).pieces;
    std::erase_if(played.offered, [puzzle](int n) { return !stepOf(puzzle, n); });
    if (played.offered.empty())
        played.offered = {played.pieces};
    return played;
}

bool SizeChoice::offers(int n) const
{
    return std::find(offered.begin(), offered.end(), n) != offered.end();
}

}  // namespace game
