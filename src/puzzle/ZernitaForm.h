#pragma once

#include "game/Shuffle.h"
#include "puzzle/PuzzleBoard.h"
#include "toolkit/forms/Form.h"

#include <QPointer>
#include <QString>

namespace toolkit {
class RoundView;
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

    // Deals the picture nomer and shows it, the example too.
    void LoadZernitaPicture(std::int16_t& nomer);
    // A piece from one cell to another, the move a drop, a key, a click or a
    // tap makes: taken only into an empty cell, and the question follows the
    // move that completes the picture.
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
    void pic1_MouseMove(int index);
    void pic1_Click(int index);
    void ReloadButton_Click();
    void ResetButton_Click();
    void AutoButton_Click();

    void wireKeys();
    void showChoiceScreen();
    void showBoard(int picture);
    void putPieceBack();

    ClockRandom clock_;
    puzzle::PuzzleBoard board_;
    QList<int> offered_{0, 1, 2, 3, 4, 5, 6, 7};  // the picture in each frame of the choice screen
    // The board screen's cells on the round, while the window is loaded.
    QPointer<toolkit::RoundView> view_;
};
