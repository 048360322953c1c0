#pragma once

// Stand-ins for the two things a player brings to the game that a test must
// write down in advance: the luck of the shuffles and the answers to the
// game's questions.

#include "game/Shuffle.h"
#include "toolkit/forms/MessageBox.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <deque>
#include <initializer_list>
#include <random>

// Random numbers a test writes down as the draws it wants: the value v of a
// range comes back as an r for which Int(r × drawScale) + firstValue = v.
//
// A draw the script does not hold fails the test, and so does a script left
// with draws nobody made: either means the code under test draws other than
// the test believes. A test that lets the game deal freely after its script
// (a long session, a deal it does not look at) says so by giving a seed: the
// draws past the script then come from a generator with that seed, so that
// they stay reproducible.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(unsigned seed) : seeded_(true), engine_(seed) {}
    ~ScriptedRandom() override { checkUsedUp(); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(ScriptedRandom&& other)
    {
        checkUsedUp();
        script_ = std::move(other.script_);
        other.script_.clear();
        seeded_ = other.seeded_;
        ranOut_ = other.ranOut_;
        engine_ = other.engine_;
        reseeds = other.reseeds;
        draws = other.draws;
        drawsSinceReseed = other.drawsSinceReseed;
        return *this;
    }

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
        if (script_.empty()) {
            if (!seeded_ && !ranOut_) {
                ranOut_ = true;
                QTest::qFail(qPrintable(QStringLiteral("draw %1 is past the end of the script of random draws; "
                                                       "give a seed where the game may draw freely after it")
                                            .arg(draws)),
                             __FILE__, __LINE__);
            }
            return uniform_(engine_);
        }
        const double r = script_.front();
        script_.pop_front();
        return r;
    }

    bool isUsedUp() const { return script_.empty(); }
    // The draws were made by a copy of this process (endingOf() runs the
    // action in a child): this copy cannot tell whether the script was used.
    void drawnInAChildProcess() { script_.clear(); }

    int reseeds = 0;
    int draws = 0;
    int drawsSinceReseed = 0;

private:
    // Outside a test function (a test object's member going away at the end)
    // there is no test to fail: the test's cleanup checks isUsedUp() instead.
    void checkUsedUp()
    {
        if (script_.empty() || !QTest::currentTestFunction())
            return;
        const QString left = QStringLiteral("%1 scripted random draws were never made").arg(script_.size());
        script_.clear();
        QTest::qFail(qPrintable(left), __FILE__, __LINE__);
    }

    std::deque<double> script_;
    bool seeded_ = false;
    bool ranOut_ = false;
    std::mt19937 engine_{1};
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
