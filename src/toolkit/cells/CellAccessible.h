#pragma once

#include <QAccessibleWidget>

namespace toolkit {

class Cell;

// A cell as a screen reader meets it: a button named by what it shows, whose
// press action does what Space does on the cell.
class CellAccessible : public QAccessibleWidget {
public:
    explicit CellAccessible(Cell* cell);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    Cell* cell() const;
};

// A captioned frame around a cell whose own name holds the caption: a screen
// reader hears the caption once, from the cell, not again from the frame.
// Call before the frame is first shown.
void leaveCaptionToCell(QWidget* frame);

// Lets the accessibility layer build a CellAccessible for every cell; safe to call often.
void installCellAccessibility();

}  // namespace toolkit
