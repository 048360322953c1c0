#pragma once

#include "game/Round.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace commics {
// Board cells 1 … 25 in reading order, then the spare cells 26 … 29.
constexpr int kFirstCell = 1;
constexpr int kBoardCells = 25;
constexpr int kLastCell = 29;
constexpr int kBoardColumns = 5;
constexpr game::Grid kGrid{kBoardColumns, kBoardCells / kBoardColumns, kLastCell - kBoardCells};
// The game's board counts its cells from 0; the window counts them from 1.
constexpr int boardIndex(int cell)
{
    return cell - kFirstCell;
}
// Story cells, text cells, story pictures and song lines all count 0 … 9.
constexpr int kStories = 10;
}  // namespace commics

// An index outside one of the window's arrays is a fault of the program: it
// ends the program with a message, as every other failure does.
[[noreturn]] void failIndex(const char* array, int index, int first, int last);

// A fixed array with the index range it was declared with (0 … 10, 0 … 30).
template <class T, int First, int Last>
class IndexedArray {
public:
    static constexpr int first = First;
    static constexpr int last = Last;

    explicit IndexedArray(const char* name) : name_(name) {}

    T& operator[](int index) { return values_[offset(index)]; }
    const T& operator[](int index) const { return values_[offset(index)]; }

    // The entries from … to, both included, for the shuffle.
    std::span<T> range(int from, int to)
    {
        const std::size_t end = offset(to) + 1;
        const std::size_t begin = offset(from);
        return std::span<T>(values_).subspan(begin, end - begin);
    }

private:
    std::size_t offset(int index) const
    {
        if (index < First || index > Last)
            failIndex(name_, index, First, Last);
        return std::size_t(index - First);
    }

    const char* name_;
    std::array<T, Last - First + 1> values_{};
};

// A flag kept in a 16-bit number: −1 for true, 0 for false.
class Flag16 {
public:
    Flag16& operator=(bool value)
    {
        value_ = value ? -1 : 0;
        return *this;
    }
    operator bool() const { return value_ != 0; }
    std::int16_t stored() const { return value_; }

private:
    std::int16_t value_ = 0;
};

// The variables of the song task window. They belong to the window object,
// not to its controls, so they keep their values while the window is
// unloaded; every load sets them again except StoryRight and DropIndex,
// which are always written before they are read.
struct CommicsState {
    using Numbers11 = IndexedArray<std::int16_t, 0, 10>;
    using Strings11 = IndexedArray<QString, 0, 10>;

    QString AppPath;
    // Entry k: the folder of story picture k (entry 10 stays empty).
    Strings11 StoryDirs{"StoryDirs"};
    // Entry k: line k + 1 of the song, in sung order (entry 10 stays empty).
    Strings11 SongLines{"SongLines"};
    // Entry i: the story picture in story cell i, and puzzle i + 1 of the cup stage.
    Numbers11 PictureOrder{"PictureOrder"};
    // Entry i: the song line in text cell i.
    Numbers11 TextOrder{"TextOrder"};
    // The cup puzzle in play, a round of the game, with its AllRight and
    // PictureNo.
    game::Round cup{commics::kGrid};
    // Entry i (1 … 29): the piece in board cell i, 0 for none; entries 0 and
    // 30, outside the board, hold none.
    std::int16_t CellPieces(int i) const;
    QString IdeaDir;
    bool StoryRight = false;
    Flag16 TaskDone;
    std::int16_t PuzzleCount = 0;
    std::int16_t MatchCount = 0;
    std::int16_t DropIndex = 0;
};
