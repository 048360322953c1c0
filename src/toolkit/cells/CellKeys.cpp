#include "toolkit/cells/CellKeys.h"

#include "toolkit/access/Announcer.h"
#include "toolkit/cells/Controls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

using game::CursorKey;
using game::CursorStep;

namespace toolkit {
namespace {

std::optional<CursorKey> cursorKey(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers plain = modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (plain != Qt::NoModifier)
        return std::nullopt;
    switch (key) {
    case Qt::Key_Left:
        return CursorKey::Left;
    case Qt::Key_Right:
        return CursorKey::Right;
    case Qt::Key_Up:
        return CursorKey::Up;
    case Qt::Key_Down:
        return CursorKey::Down;
    case Qt::Key_Home:
        return CursorKey::Home;
    case Qt::Key_End:
        return CursorKey::End;
    case Qt::Key_Tab:
        return modifiers & Qt::ShiftModifier ? CursorKey::Backtab : CursorKey::Tab;
    case Qt::Key_Backtab:
        return CursorKey::Backtab;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return CursorKey::Press;
    case Qt::Key_Escape:
        return CursorKey::Escape;
    default:
        return std::nullopt;
    }
}

bool takesTabFocus(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled();
}

}  // namespace

CellKeys::CellKeys(Setup setup, QWidget* window)
    : QObject(window),
      setup_(std::move(setup)),
      cursor_(setup_.areas, {[this](int cell) { return cellAt(cell) && !cellAt(cell)->isEmpty(); }, setup_.move}),
      window_(window)
{
    for (const game::CursorArea& area : setup_.areas) {
        for (int n = area.first; n < area.first + area.count(); ++n) {
            Cell* cell = setup_.cellAt(n);
            if (cells_.size() <= size_t(n))
                cells_.resize(size_t(n) + 1);
            cells_[size_t(n)] = cell;
            numbers_.insert(cell, n);
            cell->setFocusPolicy(Qt::ClickFocus);
            cell->installEventFilter(this);
            cell->setDescription([this, n] { return setup_.describe(n); });
            connect(cell, &Cell::mouseDown, this, [cell] { setKeyboardFocusShown(cell, false); });
            connect(cell, &Cell::tapped, this, [this, cell] { tapped(cell); });
            connect(cell, &Cell::pressedByReader, this, [this, cell] { pressedByReader(cell); });
        }
    }
    window->installEventFilter(this);
    updateTabStops();
}

int CellKeys::numberOf(const QObject* cell) const
{
    return numbers_.value(cell, -1);
}

bool CellKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        // A click beside the cells puts the piece in hand back.
        if (event->type() == QEvent::MouseButtonPress) {
            setKeyboardFocusShown(window_, false);
            putBack();
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        return keyPressed(key->key(), key->modifiers());
    }
    case QEvent::FocusIn:
        focusCameIn(static_cast<Cell*>(watched), static_cast<QFocusEvent*>(event)->reason());
        return false;
    case QEvent::FocusOut:
        focusWentOut();
        return false;
    default:
        return false;
    }
}

bool CellKeys::keyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    const std::optional<CursorKey> cursorKey = toolkit::cursorKey(key, modifiers);
    if (!cursorKey)
        return false;
    setKeyboardFocusShown(window_, true);
    apply(cursor_.press(*cursorKey));
    return true;
}

// Tab from the push buttons lands on whichever cell comes next in the focus
// chain; the cursor takes it to its own cell of the first or last area.
void CellKeys::focusCameIn(Cell* cell, Qt::FocusReason reason)
{
    if (moving_ || !window_->isVisible())
        return;
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
        cursor_.enter(reason == Qt::TabFocusReason);
        showCursor();
        emit cursorMoved(cursor_.cell());
        return;
    }
    cursor_.focus(numberOf(cell));
    updateTabStops();
}

void CellKeys::focusWentOut()
{
    QWidget* now = QApplication::focusWidget();
    // A question box or another window takes the focus only for a while.
    if (moving_ || !now || now->window() != window_ || numbers_.contains(now))
        return;
    putBack();
}

void CellKeys::tapped(Cell* cell)
{
    apply(cursor_.click(numberOf(cell)));
}

void CellKeys::pressedByReader(Cell* cell)
{
    cursor_.focus(numberOf(cell));
    updateTabStops();
    apply(cursor_.press(CursorKey::Press));
}

void CellKeys::placeCursor(int cell)
{
    cursor_.focus(cell);
    updateTabStops();
}

void CellKeys::putBack()
{
    apply(cursor_.putBack());
}

void CellKeys::apply(const CursorStep& step)
{
    announce(step);
    switch (step.kind) {
    case CursorStep::Nothing:
        return;
    case CursorStep::Moved:
        showCursor();
        emit cursorMoved(step.cell);
        return;
    case CursorStep::Activate:
        emit activated(step.cell);
        return;
    case CursorStep::PickedUp:
    case CursorStep::PutBack:
    case CursorStep::Refused:
        markHeld();
        showCursor();
        return;
    case CursorStep::Placed:
        markHeld();
        // The board changed under both cells: their names are new.
        for (Cell* cell : {cellAt(step.from), cellAt(step.cell)})
            if (cell)
                cell->contentChanged();
        showCursor();
        return;
    case CursorStep::LeaveForward:
    case CursorStep::LeaveBackward:
        markHeld();
        leave(step.kind == CursorStep::LeaveForward);
        return;
    case CursorStep::Cancel:
        emit cancelled();
        return;
    }
}

void CellKeys::announce(const CursorStep& step)
{
    if (setup_.announce && window_)
        Announcer::say(window_, setup_.announce(step));
}

// Tab from the push buttons must land where the cursor will stand: were it to
// land on another cell first, the screen reader would hear that cell's focus
// after the cursor cell's and name the wrong one. So of each area only the
// cursor cell takes the Tab focus; the others take a click's.
void CellKeys::updateTabStops()
{
    tabStops_.resize(setup_.areas.size(), -1);
    for (size_t a = 0; a < setup_.areas.size(); ++a) {
        const int stop = cursor_.cellOf(int(a));
        if (tabStops_[a] == stop)
            continue;
        if (tabStops_[a] >= 0 && cellAt(tabStops_[a]))
            cellAt(tabStops_[a])->setFocusPolicy(Qt::ClickFocus);
        if (cellAt(stop))
            cellAt(stop)->setFocusPolicy(Qt::StrongFocus);
        tabStops_[a] = stop;
    }
}

void CellKeys::showCursor()
{
    updateTabStops();
    Cell* cell = cellAt(cursor_.cell());
    // Visible in its window, which may not be on the screen yet: the focus
    // is then the window's first when it shows.
    if (!cell || !cell->isVisibleTo(cell->window()) || cell->hasFocus())
        return;
    moving_ = true;
    cell->setFocus(Qt::OtherFocusReason);
    moving_ = false;
}

void CellKeys::markHeld()
{
    Cell* held = cursor_.held() ? cellAt(*cursor_.held()) : nullptr;
    if (marked_ == held)
        return;
    if (marked_)
        marked_->setHeld(false);
    marked_ = held;
    if (held)
        held->setHeld(true);
}

// On to the push buttons: the next widget in the focus chain that is not one
// of the cells and can take the focus; without one, round to the other end.
void CellKeys::leave(bool forward)
{
    QWidget* from = cellAt(cursor_.cell());
    if (!from)
        return;
    for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (!numbers_.contains(w) && w->window() == from->window() && takesTabFocus(w)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
    cursor_.enter(forward);
    showCursor();
    emit cursorMoved(cursor_.cell());
}

}  // namespace toolkit
