#pragma once

#include "puzzle/PuzzleBoard.h"
#include "game/Shuffle.h"
#include "support/Scripted.h"
#include "toolkit/MessageBox.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <optional>

// The deal's draws: Int(r × 34) + 1.
inline constexpr ShuffleRange kDealDraws{1, 34};

// The window's cells without a window: each picture is a tiny pixmap that
// remembers the file it stands for, and a dropped picture is recognised as
// the very pixmap the drag carried.
class FakeCells final : public puzzle::PuzzleCells {
public:
    void loadPiece(int cell, const QString& file) override
    {
        pictures_[cell] = pictureOf(file);
        log << QStringLiteral("load %1 %2").arg(cell).arg(file);
    }
    void loadExample(const QString& file) override
    {
        example_ = file;
        ++exampleLoads;
        log << QStringLiteral("example %1").arg(file);
    }
    void clear(int cell) override
    {
        pictures_[cell] = QPixmap();
        log << QStringLiteral("clear %1").arg(cell);
    }
    bool isEmpty(int cell) const override { return pictures_[cell].isNull(); }
    QPixmap picture(int cell) const override { return pictures_[cell]; }
    void show(int cell, const QPixmap& picture) override
    {
        pictures_[cell] = picture;
        log << QStringLiteral("show %1").arg(cell);
    }
    void setUpDrag(int cell) override
    {
        setUp_[cell] = true;
        log << QStringLiteral("setup %1").arg(cell);
    }

    // The file whose picture the cell shows; empty when it shows none.
    QString shownFile(int cell) const
    {
        return pictures_[cell].isNull() ? QString() : files_.value(pictures_[cell].cacheKey());
    }
    const QString& example() const { return example_; }
    bool isSetUp(int cell) const { return setUp_[cell]; }

    QStringList log;
    int exampleLoads = 0;

private:
    QPixmap pictureOf(const QString& file)
    {
        QPixmap picture(1, 1);
        picture.fill(Qt::white);
        files_.insert(picture.cacheKey(), file);
        return picture;
    }

    QPixmap pictures_[puzzle::kCells];
    bool setUp_[puzzle::kCells] = {};
    QHash<qint64, QString> files_;
    QString example_;
};

// One move as the cells' drag delivers it: the drag start on the source, the
// drop on the target when the pointer is let go over a cell of the board,
// and the completion on the source with the effect of that drop (none when
// it was let go anywhere else).
inline toolkit::DropEffect playMove(puzzle::PuzzleBoard& board, int source, std::optional<int> target)
{
    toolkit::DataObject data;
    toolkit::DropEffect allowed = toolkit::DropEffect::None;
    board.dragStart(source, data, allowed);
    toolkit::DropEffect effect = toolkit::DropEffect::None;
    if (target)
        board.drop(*target, data, effect);
    board.dragComplete(source, effect);
    return effect;
}
