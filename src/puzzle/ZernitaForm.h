#pragma once

#include "game/Ladder.h"
#include "game/Shuffle.h"
#include "puzzle/PuzzleBoard.h"
#include "toolkit/forms/Form.h"
#include "toolkit/look/Artwork.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <vector>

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

    // The sizes of the puzzle a run offers and the one it starts with; the
    // designed size alone, and no choice shown, unless told.
    void offerSizes(const game::SizeChoice& sizes);
    // The size the child chose, or the run's.
    int chosenPieces() const { return sizes_.pieces; }
    // As the child chooses a size on the choice screen: marked, remembered
    // in the settings unless a school locked it, played from the next picture.
    void chooseSize(int pieces);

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
    void makeBoardView();
    void showSizes();
    bool cutInto(const game::LadderStep& step);
    toolkit::Artwork wholeArt(int picture);
    void reportUncut(int picture, const QString& file, const QString& problem);
    void showChoiceScreen();
    void showBoard(int picture);
    void putPieceBack();

    ClockRandom clock_;
    puzzle::PuzzleBoard board_;
    QList<int> offered_{0, 1, 2, 3, 4, 5, 6, 7};  // the picture in each frame of the choice screen
    // The board screen's cells on the round, while the window is loaded.
    QPointer<toolkit::RoundView> view_;
    game::SizeChoice sizes_{game::designedStep(game::Puzzle::Picture).pieces,
                            {game::designedStep(game::Puzzle::Picture).pieces}};
    // The pieces of the picture in play at a size other than the designed
    // one, cut from its whole picture; piece n is element n − 1.
    std::vector<toolkit::Artwork> cut_;
    // The pictures whose whole picture does not read: they play at the
    // designed size only, and are reported once.
    QSet<int> uncut_;
};
