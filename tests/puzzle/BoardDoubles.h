#pragma once

#include "game/Shuffle.h"
#include "puzzle/PuzzleBoard.h"
#include "support/Scripted.h"

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The deal's draws: Int(r × 34) + 1.
inline constexpr ShuffleRange kDealDraws{1, 34};

// The window's cells without a window: each picture is a tiny pixmap that
// remembers the file it stands for, and a moved picture is recognised as the
// very pixmap its cell showed.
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
    void movePicture(int from, int to) override
    {
        pictures_[to] = pictures_[from];
        pictures_[from] = QPixmap();
        log << QStringLiteral("move %1 %2").arg(from).arg(to);
    }
    void setUpDrag(int cell) override { log << QStringLiteral("setup %1").arg(cell); }

    // The file whose picture the cell shows; empty when it shows none.
    QString shownFile(int cell) const
    {
        return pictures_[cell].isNull() ? QString() : files_.value(pictures_[cell].cacheKey());
    }
    const QString& example() const { return example_; }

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
    QHash<qint64, QString> files_;
    QString example_;
};
