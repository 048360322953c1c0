#pragma once

// Stand-ins for the two things a player brings to the game that a test must
// write down in advance: the luck of the shuffles and the answers to the
// game's questions.

#include "game/Shuffle.h"
#include "toolkit/MessageBox.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <initializer_list>
#include <random>

// Random numbers a test writes down as the draws it wants: the value v of a
// range comes back as an r for which Int(r × drawScale) + firstValue = v.
// Once the script is used up, a fixed-seed generator takes over, so that long
// sessions stay reproducible.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(unsigned seed = 1) : engine_(seed) {}

    template <class Values>
    ScriptedRandom& then(ShuffleRange range, const Values& draws)
    {
        for (int value : draws)
            script_.push_back((value - range.firstValue + 0.5) / range.drawScale);
        return *this;
    }
    ScriptedRandom& then(ShuffleRange range, std::initializer_list<int> draws)
    {
        return then<std::initializer_list<int>>(range, draws);
    }

    void reseed() override
    {
        ++reseeds;
        drawsSinceReseed = 0;
    }
    double next() override
    {
        ++draws;
        ++drawsSinceReseed;
        if (script_.empty())
            return uniform_(engine_);
        const double r = script_.front();
        script_.pop_front();
        return r;
    }

    bool isUsedUp() const { return script_.empty(); }

    int reseeds = 0;
    int draws = 0;
    int drawsSinceReseed = 0;

private:
    std::deque<double> script_;
    std::mt19937 engine_;
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
};

// Answers the program's questions from a list and keeps what was asked. An
// unforeseen question is answered No, the cautious answer, and shows up in
// the list of questions.
class ScriptedAnswers {
public:
    ScriptedAnswers()
    {
        toolkit::setAnswerScript([this](const toolkit::Question& question) {
            asked.push_back(question);
            if (replies.empty())
                return toolkit::Answer::No;
            const toolkit::Answer reply = replies.front();
            replies.pop_front();
            return reply;
        });
    }
    ~ScriptedAnswers() { toolkit::setAnswerScript({}); }
    ScriptedAnswers(const ScriptedAnswers&) = delete;
    ScriptedAnswers& operator=(const ScriptedAnswers&) = delete;

    ScriptedAnswers& reply(std::initializer_list<toolkit::Answer> answers)
    {
        replies.insert(replies.end(), answers);
        return *this;
    }
    QStringList prompts() const
    {
        QStringList list;
        for (const toolkit::Question& q : asked)
            list << q.prompt;
        return list;
    }

    std::deque<toolkit::Answer> replies;
    QList<toolkit::Question> asked;
};
