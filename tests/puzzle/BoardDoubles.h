#pragma once

#include "puzzle/PuzzleBoard.h"
#include "puzzle/Shuffle.h"
#include "toolkit/MessageBox.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <random>

// Draws given in advance, each as the number it must produce (1 … 34); once
// they run out, numbers from a seeded generator, so that long sessions stay
// reproducible.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(unsigned seed = 1) : engine_(seed) {}

    // r that makes Int(r × 34) + 1 give the number wanted.
    static double drawFor(int number) { return (number - 0.5) / 34.0; }

    void script(const QList<int>& numbers)
    {
        for (int n : numbers)
            queue_.push_back(drawFor(n));
    }
    void scriptRaw(double r) { queue_.push_back(r); }

    void reseed() override
    {
        ++reseeds;
        drawsSinceReseed = 0;
    }
    double next() override
    {
        ++drawsSinceReseed;
        ++draws;
        if (!queue_.empty()) {
            const double r = queue_.front();
            queue_.pop_front();
            return r;
        }
        return uniform_(engine_);
    }

    int reseeds = 0;
    int draws = 0;
    int drawsSinceReseed = 0;

private:
    std::deque<double> queue_;
    std::mt19937 engine_;
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
};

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

// Answers the questions from a script (No once it runs out) and keeps them.
class ScriptedAnswers {
public:
    ScriptedAnswers()
    {
        toolkit::setAnswerScript([this](const toolkit::Question& question) {
            asked.append(question);
            if (answers.empty())
                return toolkit::Answer::No;
            const toolkit::Answer answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~ScriptedAnswers() { toolkit::setAnswerScript({}); }

    std::deque<toolkit::Answer> answers;
    QList<toolkit::Question> asked;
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
