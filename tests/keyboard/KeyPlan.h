#pragma once

// Plans of play by keys alone, shared by the window tests and the end-to-end
// tests: which moves solve a dealt board, and which keys make a move.

#include "game/CellCursor.h"

#include <QStringList>

#include <utility>
#include <vector>

// Moves that put every piece in its place: piece n belongs in cell n − 1; a
// piece in the way goes to an empty cell further on first.
inline std::vector<std::pair<int, int>> solvingMoves(std::vector<int> pieces, int boardCells)
{
    std::vector<std::pair<int, int>> moves;
    auto move = [&](int from, int to) {
        moves.emplace_back(from, to);
        std::swap(pieces[size_t(from)], pieces[size_t(to)]);
    };
    for (int home = 0; home < boardCells; ++home) {
        if (pieces[size_t(home)] == home + 1)
            continue;
        if (pieces[size_t(home)] != 0) {
            int free = home + 1;
            while (pieces[size_t(free)] != 0)
                ++free;
            move(home, free);
        }
        int at = home + 1;
        while (pieces[size_t(at)] != home + 1)
            ++at;
        move(at, home);
    }
    return moves;
}

// The keys that take the cursor to a cell and press there, as xdotool names
// them: Tab or shift+Tab to the cell's area, Home, then Down and Right.
class KeyPlanner {
public:
    explicit KeyPlanner(std::vector<game::CursorArea> areas, int area = 0) : areas_(std::move(areas)), area_(area) {}

    QStringList pressOn(int cell)
    {
        QStringList keys;
        int target = 0;
        while (!areas_[size_t(target)].contains(cell))
            ++target;
        for (; area_ < target; ++area_)
            keys << QStringLiteral("Tab");
        for (; area_ > target; --area_)
            keys << QStringLiteral("shift+Tab");
        const game::CursorArea& a = areas_[size_t(target)];
        keys << QStringLiteral("Home");
        for (int r = 0; r < (cell - a.first) / a.columns; ++r)
            keys << QStringLiteral("Down");
        for (int c = 0; c < (cell - a.first) % a.columns; ++c)
            keys << QStringLiteral("Right");
        keys << QStringLiteral("space");
        return keys;
    }
    int area() const { return area_; }
    QStringList move(int from, int to)
    {
        QStringList keys = pressOn(from);
        return keys + pressOn(to);
    }

private:
    std::vector<game::CursorArea> areas_;
    int area_;
};

inline std::vector<game::CursorArea> puzzleAreas()
{
    return {{game::AreaRole::Pieces, 5, 7, 0, 0}, {game::AreaRole::Pieces, 4, 2, 35, 0}};
}

inline std::vector<game::CursorArea> cupAreas()
{
    return {{game::AreaRole::Pieces, 5, 5, 0, 0}, {game::AreaRole::Pieces, 1, 4, 25, 0}};
}

inline std::vector<game::CursorArea> songAreas()
{
    return {{game::AreaRole::Pieces, 5, 2, 0, 0}, {game::AreaRole::Pieces, 5, 2, 10, 1}};
}
