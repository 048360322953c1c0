#pragma once

#include "puzzle/PuzzleBoard.h"
#include "game/Shuffle.h"
#include "toolkit/Form.h"

#include <QString>

#include <memory>

namespace toolkit {
class DragArray;
}

// The picture puzzle window: a choice screen of eight pictures and a board
// screen on which the chosen picture's pieces are put back in place by
// dragging them between the 43 cells.
class ZernitaForm : public toolkit::Form {
    Q_OBJECT
public:
    ZernitaForm();
    ~ZernitaForm() override;

    QString AppPath;

    // The board state lives in the window object, so it outlasts an unload.
    puzzle::PuzzleBoard& board() { return board_; }
    const puzzle::PuzzleBoard& board() const { return board_; }

    // Deals draw from the clock unless a test scripts the draws.
    void setRandomSource(RandomSource& random) { board_.setRandomSource(random); }

protected:
    toolkit::FormDesign design() const override;
    void wire() override;
    void onLoad() override;
    void onUnload() override;

private:
    class Cells;

    void pic1_MouseMove(int index);
    void pic1_Click(int index);
    void ReloadButton_Click();
    void ResetButton_Click();
    void AutoButton_Click();
    void p1_MouseDown(int index, Qt::MouseButton button);

    void showChoiceScreen();

    ClockRandom clock_;
    std::unique_ptr<Cells> cells_;
    puzzle::PuzzleBoard board_;
    toolkit::DragArray* drag_;
};
