#pragma once

#include "game/CellCursor.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

namespace toolkit {

class Cell;

// Keys, clicks, taps and the screen reader over one window's cells: the
// cursor cell holds the real keyboard focus, arrows and Home/End walk an
// area, Tab and Shift+Tab go from area to area and on to the push buttons,
// Space or Return picks up, sets down or opens, Escape puts back. Every move
// goes to the window's move, the one a drop makes.
class CellKeys : public QObject {
    Q_OBJECT
public:
    struct Setup {
        std::vector<game::CursorArea> areas;
        // The widget of a cursor cell, in the cursor's numbering.
        std::function<Cell*(int cell)> cellAt;
        // The move a drop makes; false when the target did not take the piece.
        std::function<bool(int from, int to)> move;
        // What a screen reader says for a cell, without the mark of a piece in hand.
        std::function<QString(int cell)> describe;
        // What a screen reader says at once after a step (a piece picked up,
        // set down, refused); none where this is empty or says nothing.
        std::function<QString(const game::CursorStep& step)> announce = {};
    };

    CellKeys(Setup setup, QWidget* window);

    // Puts the piece in hand back, as when the board is dealt anew.
    void putBack();
    // Gives the focus to the cursor cell, as when the keys opened its screen,
    // or, before its window shows, as the window's first focus.
    void focusCursor() { showCursor(); }
    // Puts the cursor on a cell before the window shows, so that the focus
    // the window gives out first lands there.
    void placeCursor(int cell);

signals:
    // Space or Return, or the screen reader's press, on a cell of an area that opens.
    void activated(int cell);
    // Escape with nothing in hand.
    void cancelled();
    // The keys brought the focus to a cell.
    void cursorMoved(int cell);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void focusCameIn(Cell* cell, Qt::FocusReason reason);
    void focusWentOut();
    void tapped(Cell* cell);
    void pressedByReader(Cell* cell);
    void apply(const game::CursorStep& step);
    void showCursor();
    void markHeld();
    void leave(bool forward);
    void announce(const game::CursorStep& step);
    void updateTabStops();
    int numberOf(const QObject* cell) const;
    Cell* cellAt(int n) const { return cells_[size_t(n)]; }

    Setup setup_;
    game::CellCursor cursor_;
    QHash<const QObject*, int> numbers_;
    // The cells are looked up once: the window may be unloading while a
    // click that unloaded it still reports its tap.
    std::vector<QPointer<Cell>> cells_;
    QPointer<QWidget> window_;
    QPointer<Cell> marked_;
    // The one cell of each area that Tab may land on, the area's cursor cell.
    std::vector<int> tabStops_;
    bool moving_ = false;  // the cursor itself is moving the focus
};

}  // namespace toolkit
