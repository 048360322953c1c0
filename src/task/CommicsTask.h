#pragma once

#include "game/Shuffle.h"
#include "task/CommicsState.h"

#include <QStringList>

#include <memory>

// The ten lines of the song, in sung order, one a line of a UTF-8 file. A file
// that cannot be read, or that does not hold exactly ten lines, ends the
// program with a message naming it.
QStringList readSongLines(const QString& path);

// The rules of the song task on the window's variables, with no widgets in
// them: the random orders, the deal and the moves of the cup puzzles, and the
// exchanges of the song arrangement. The window shows what they decide.
class CommicsTask {
public:
    explicit CommicsTask(std::unique_ptr<RandomSource> random);

    CommicsState& state() { return state_; }
    const CommicsState& state() const { return state_; }

    // What the window's load sets before it fills its controls: the folders,
    // the song, the counters and the two random orders.
    void begin(const QString& appPath, const QStringList& songLines);

    void LoadPathNumerPicture();
    void LoadTextNumer();
    void LoadNumerPicture();
    void RigthtCommics();

    // Cup stage, in the window's cell numbers. A piece moves only into an
    // empty cell; Completed when the move finished the picture. The window's
    // view of the round makes the moves of the player.
    void dealPuzzle(std::int16_t nomer);
    bool isEmptyCell(int cell) const { return state_.CellPieces(cell) == 0; }
    game::MoveOutcome movePiece(int source, int target);
    void assemble();
    // The story picture of the puzzle that comes next.
    std::int16_t nextPuzzle() const { return state_.PictureOrder[state_.PuzzleCount]; }
    void countPuzzle() { ++state_.PuzzleCount; }
    bool isLastPuzzle() const { return state_.PuzzleCount > commics::kStories - 1; }

    // Song stage: every completed drag exchanges two cells.
    void exchangePictures(int source, int target);
    void exchangeLines(int source, int target);
    void markDone() { state_.TaskDone = true; }

    QString piecePath(int cell) const;
    // The file of piece n of the story picture in play.
    QString pieceFile(int piece) const;
    QString storyPicturePath(int picture) const;
    // The cup as far as the puzzles so far have drawn it.
    QString cupPath() const;
    QString songPath() const;
    const QString& lineOfTextCell(int cell) const { return state_.SongLines[state_.TextOrder[cell]]; }

private:
    std::unique_ptr<RandomSource> random_;
    CommicsState state_;
};
