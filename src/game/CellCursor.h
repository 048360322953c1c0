#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace game {

// What a press does in an area: open what the cell stands for (menu buttons,
// choice pictures), or pick up and set down pieces.
enum class AreaRole { Activate, Pieces };

// One grid of cells the cursor walks, in the window's own cell numbering:
// cells first … first + columns × rows − 1, row by row. Areas of one kind
// take each other's pieces; a piece carried to another kind goes back.
struct CursorArea {
    AreaRole role = AreaRole::Pieces;
    int columns = 1;
    int rows = 1;
    int first = 0;
    int kind = 0;

    int count() const { return columns * rows; }
    bool contains(int cell) const { return cell >= first && cell < first + count(); }
};

enum class CursorKey { Left, Right, Up, Down, Home, End, Tab, Backtab, Press, Escape };

// What a key or a click came to, for the window to show or to act on.
struct CursorStep {
    enum Kind {
        Nothing,       // the key had no effect (an edge, an empty cell)
        Moved,         // the cursor went to another cell or area
        Activate,      // open what `cell` stands for
        PickedUp,      // `cell` now holds the piece in hand
        PutBack,       // the piece in hand stays where it was, `from`
        Placed,        // the piece went from `from` to `cell`
        Refused,       // the move was not taken; the piece stays in hand
        LeaveForward,  // Tab past the last area: on to the push buttons
        LeaveBackward,
        Cancel,  // Escape with nothing in hand
    };
    Kind kind = Nothing;
    int cell = -1;
    int from = -1;

    bool operator==(const CursorStep&) const = default;
};

// The keyboard and click-and-place cursor of one window: where the cursor
// stands, which piece is in hand, and what each key does. It knows no widget;
// it asks the window's board whether a cell holds a piece and hands every move
// to the board's own move, the one a drop makes, so the rules stay there.
class CellCursor {
public:
    struct Board {
        std::function<bool(int cell)> hasPiece;
        // The move a drop makes; false when the board refused it.
        std::function<bool(int from, int to)> move;
    };

    CellCursor(std::vector<CursorArea> areas, Board board);

    int cell() const { return cells_[size_t(area_)]; }
    int areaIndex() const { return area_; }
    // Where the cursor stands, or will stand on its return, in an area.
    int cellOf(int areaIndex) const { return cells_[size_t(areaIndex)]; }
    const CursorArea& area() const { return areas_[size_t(area_)]; }
    std::optional<int> held() const { return held_; }

    CursorStep press(CursorKey key);
    // A click or a tap on a cell: it takes the cursor there, then acts as
    // Space would, except that a click beside the piece in hand puts it back.
    CursorStep click(int cell);
    // Focus came to a cell from outside the cursor (a click, the screen reader).
    void focus(int cell);
    // Focus came back from the push buttons: to the first or the last area.
    void enter(bool forward);
    // The piece in hand goes back where it was (focus left the cells, the board was dealt anew).
    CursorStep putBack();

private:
    int areaOf(int cell) const;
    CursorStep walk(int column, int row);
    CursorStep goTo(int cell);
    CursorStep switchArea(int step);
    CursorStep act();
    CursorStep placeOn(int target);

    std::vector<CursorArea> areas_;
    std::vector<int> cells_;  // the cursor cell of every area, kept while it is away
    Board board_;
    int area_ = 0;
    std::optional<int> held_;
};

}  // namespace game
