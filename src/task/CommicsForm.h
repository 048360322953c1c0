#pragma once

#include "task/CommicsTask.h"
#include "toolkit/cells/DragDrop.h"
#include "toolkit/forms/Form.h"

#include <QPointer>

#include <cstdint>
#include <memory>

namespace toolkit {
class Cell;
class CellKeys;
class ImageCell;
class MediaControl;
class RoundView;
class TextBox;
}  // namespace toolkit

namespace game {
struct Phrase;
}

class SingAlong;

// The song task window: first ten cup puzzles, then the song to arrange.
// It shows what its task decides and asks the player the task's questions.
class CommicsForm : public toolkit::Form {
    Q_OBJECT
public:
    // appFolder: where the asset tree lies; empty for the folder of the
    // executable, as in the game.
    explicit CommicsForm(std::unique_ptr<RandomSource> random = std::make_unique<ClockRandom>(),
                         QString appFolder = {});

    const CommicsTask& task() const { return task_; }
    const CommicsState& state() const { return task_.state(); }

    void LoadZernitaPicture(const std::int16_t& nomer);
    // A piece from one board cell to another, as a drag, a key or a click
    // asks: taken only into an empty cell, and the success step follows the
    // move that completes the picture.
    void movePiece(int from, int to);
    void LoadMasage();
    void EndHistori();

protected:
    toolkit::FormDesign design() const override;
    void wire() override;
    void onLoad() override;
    void onUnload() override;

private:
    void wireBoard();
    void wireSongStage();
    void wireSongKeys();
    void setUpDrags(toolkit::Cell* cell, toolkit::DragArray* drags);
    void ResetButton_Click();
    void EndButton_Click();
    void leaveAfter(const game::Phrase& question);

    void putNextPuzzle();
    void showBoard();
    void AutoButton_Click();

    void showStoryCells();
    void storyPictureDrop(int target, const toolkit::DataObject& data, toolkit::DropEffect& effect);
    void lineDrop(int target, const toolkit::DataObject& data, toolkit::DropEffect& effect);
    bool exchangeCells(int from, int to);
    void acceptDrop(int target, toolkit::DropEffect& effect);
    void storyDragComplete(int source, toolkit::DropEffect effect, void (CommicsForm::*exchange)(int, int));
    void exchangePictures(int source, int target);
    void exchangeLines(int source, int target);
    void playSong();

    toolkit::ImageCell* boardCell(int i) const;
    toolkit::ImageCell* storyCell(int i) const;
    toolkit::TextBox* textCell(int i) const;
    toolkit::MediaControl* soundControl() const;

    CommicsTask task_;
    // The cup puzzle's cells on its round, and the keys of the song stage,
    // while the window is loaded.
    QPointer<toolkit::RoundView> view_;
    QPointer<toolkit::CellKeys> songKeys_;
    QString appFolder_;
    QPointer<SingAlong> singAlong_;
};
