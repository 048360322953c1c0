#pragma once

#include "game/Round.h"

#include <span>
#include <string_view>
#include <vector>

namespace game {

// The two puzzles of the game: the picture puzzle, whose pictures are cut
// into 5 × 7 pieces, and the song task's story puzzles, cut into 5 × 5.
enum class Puzzle { Picture, Story };

// One size a puzzle is offered at: its grid of columns × rows, which keeps
// the designed board's proportions (columns across, rows down), and the
// Russian name a child hears for it.
struct LadderStep {
    int pieces;
    int columns;
    int rows;
    std::string_view name;  // UTF-8

    constexpr bool operator==(const LadderStep& other) const { return pieces == other.pieces; }
};

// The sizes of a puzzle from the fewest pieces to the most; the last one is
// the size the game was designed at.
std::span<const LadderStep> ladder(Puzzle puzzle);
const LadderStep& designedStep(Puzzle puzzle);
// The step of n pieces, or none when the ladder has no such size.
const LadderStep* stepOf(Puzzle puzzle, int pieces);
// The grid of a step, with the spare cells the puzzle's board has beside it.
constexpr Grid gridOf(const LadderStep& step, int spareCells)
{
    return {step.columns, step.rows, spareCells};
}

// What a run offers of one puzzle's sizes, as a parent or a teacher set it
// and the child last chose: the size played first and those the child may
// choose from, fewest pieces first (one alone: no choice is shown).
struct SizeChoice {
    int pieces = 0;
    std::vector<int> offered;
    // Whether the child's choice is remembered: not when a school locked it.
    bool remembered = true;

    // The choice as a puzzle can play it: a size off the puzzle's ladder is
    // its designed size, sizes off the ladder are not offered, and with none
    // left the size played is the one offered.
    SizeChoice playable(Puzzle puzzle) const;
    bool offers(int n) const;
    // Whether the child has sizes to choose from.
    bool isChoice() const { return offered.size() > 1; }
};

}  // namespace game
