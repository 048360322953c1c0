#pragma once

#include "game/Shuffle.h"
#include "puzzle/PuzzleBoard.h"
#include "toolkit/DragDrop.h"
#include "toolkit/Form.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace toolkit {
class CellKeys;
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

    // A piece from one cell to another, as a drag, a key or a click asks:
    // taken only into an empty cell, and the question follows the move that
    // completes the picture.
    void movePiece(int from, int to);
    // The question after a completed picture, and the answer's effect.
    void LoadMasage();

    // A teacher's choice: the pictures the choice screen offers (0 … 7),
    // filling its frames in this order; all eight unless told.
    void offerPictures(const QList<int>& pictures);
    // Opens the window straight on the board of a picture (0 … 7).
    void startOn(int picture);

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
    // The three steps of a drag between the cells, and the pointer's hint on the way.
    void pieceDragStart(int source, toolkit::DataObject& data, toolkit::DropEffect& allowed);
    void pieceDrop(int target, const toolkit::DataObject& data, toolkit::DropEffect& effect);
    void pieceDragComplete(int source, toolkit::DropEffect effect);
    bool takesPiece(int target, const toolkit::DataObject& data) const;

    void wireKeys();
    void showChoiceScreen();
    void showBoard(int picture);
    void putPieceBack();

    ClockRandom clock_;
    std::unique_ptr<Cells> cells_;
    puzzle::PuzzleBoard board_;
    QList<int> offered_{0, 1, 2, 3, 4, 5, 6, 7};  // the picture in each frame of the choice screen
    toolkit::DragArray* drag_;
    // The keys of the board screen, while the window is loaded.
    QPointer<toolkit::CellKeys> boardKeys_;
};
