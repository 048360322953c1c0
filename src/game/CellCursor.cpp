#include "game/CellCursor.h"

#include <algorithm>
#include <cassert>

namespace game {

CellCursor::CellCursor(std::vector<CursorArea> areas, Board board) : areas_(std::move(areas)), board_(std::move(board))
{
    assert(!areas_.empty());
    for (const CursorArea& a : areas_)
        cells_.push_back(a.first);
}

int CellCursor::areaOf(int cell) const
{
    const auto it
        = std::find_if(areas_.begin(), areas_.end(), [cell](const CursorArea& a) { return a.contains(cell); });
    return it == areas_.end() ? -1 : int(it - areas_.begin());
}

CursorStep CellCursor::press(CursorKey key)
{
    const CursorArea& a = area();
    const int offset = cell() - a.first;
    const int column = offset % a.columns;
    const int row = offset / a.columns;
    switch (key) {
    case CursorKey::Left:
        return walk(column - 1, row);
    case CursorKey::Right:
        return walk(column + 1, row);
    case CursorKey::Up:
        return walk(column, row - 1);
    case CursorKey::Down:
        return walk(column, row + 1);
    case CursorKey::Home:
        return goTo(a.first);
    case CursorKey::End:
        return goTo(a.first + a.count() - 1);
    case CursorKey::Tab:
        return switchArea(+1);
    case CursorKey::Backtab:
        return switchArea(-1);
    case CursorKey::Press:
        return act();
    case CursorKey::Escape:
        return held_ ? putBack() : CursorStep{CursorStep::Cancel, cell()};
    }
    return {};
}

CursorStep CellCursor::walk(int column, int row)
{
    const CursorArea& a = area();
    if (column < 0 || column >= a.columns || row < 0 || row >= a.rows)
        return {CursorStep::Nothing, cell()};
    return goTo(a.first + row * a.columns + column);
}

CursorStep CellCursor::goTo(int target)
{
    if (target == cell())
        return {CursorStep::Nothing, cell()};
    cells_[size_t(area_)] = target;
    return {CursorStep::Moved, target};
}

// Tab walks the areas; past either end the focus leaves for the push buttons,
// and the piece in hand goes back, as nothing there can take it. In an area
// of buttons (the menu, the choice of pictures) Tab goes from button to
// button first, as it does among push buttons.
CursorStep CellCursor::switchArea(int step)
{
    if (area().role == AreaRole::Activate && area().contains(cell() + step))
        return goTo(cell() + step);
    const int next = area_ + step;
    if (next < 0 || next >= int(areas_.size())) {
        putBack();
        return {step > 0 ? CursorStep::LeaveForward : CursorStep::LeaveBackward, cell()};
    }
    area_ = next;
    if (held_ && areas_[size_t(areaOf(*held_))].kind != area().kind)
        putBack();
    return {CursorStep::Moved, cell()};
}

CursorStep CellCursor::act()
{
    if (area().role == AreaRole::Activate)
        return {CursorStep::Activate, cell()};
    if (held_)
        return placeOn(cell());
    if (!board_.hasPiece(cell()))
        return {CursorStep::Nothing, cell()};
    held_ = cell();
    return {CursorStep::PickedUp, cell()};
}

CursorStep CellCursor::placeOn(int target)
{
    const int from = *held_;
    if (target == from)
        return putBack();
    if (!board_.move(from, target))
        return {CursorStep::Refused, target, from};
    held_.reset();
    return {CursorStep::Placed, target, from};
}

CursorStep CellCursor::putBack()
{
    if (!held_)
        return {CursorStep::Nothing, cell()};
    const int from = *held_;
    held_.reset();
    return {CursorStep::PutBack, cell(), from};
}

CursorStep CellCursor::click(int target)
{
    const int a = areaOf(target);
    if (a < 0)
        return putBack();
    const bool otherKind = held_ && areas_[size_t(areaOf(*held_))].kind != areas_[size_t(a)].kind;
    focus(target);
    // A click on a menu button or a choice picture opens it through the
    // window's own click handler; the cursor only follows it.
    if (areas_[size_t(a)].role == AreaRole::Activate)
        return {CursorStep::Nothing, target};
    return otherKind ? putBack() : act();
}

void CellCursor::focus(int target)
{
    const int a = areaOf(target);
    if (a < 0)
        return;
    area_ = a;
    cells_[size_t(a)] = target;
}

void CellCursor::enter(bool forward)
{
    area_ = forward ? 0 : int(areas_.size()) - 1;
}

}  // namespace game
