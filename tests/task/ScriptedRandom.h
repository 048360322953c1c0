#pragma once

#include "puzzle/Shuffle.h"

#include <deque>
#include <initializer_list>
#include <random>
#include <vector>

// Random numbers a test writes down as the draws it wants: the value v of a
// range comes back as an r for which Int(r × drawScale) + firstValue = v.
// Once the script is used up, a fixed-seed generator takes over, so every run
// of a test sees the same numbers.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(unsigned seed = 1) : engine_(seed) {}

    ScriptedRandom& then(ShuffleRange range, const std::vector<int>& draws)
    {
        for (int value : draws)
            script_.push_back((value - range.firstValue + 0.5) / range.drawScale);
        return *this;
    }

    void reseed() override { ++reseeds_; }
    double next() override
    {
        if (script_.empty())
            return uniform_(engine_);
        const double r = script_.front();
        script_.pop_front();
        return r;
    }

    int reseeds() const { return reseeds_; }
    bool isUsedUp() const { return script_.empty(); }

private:
    std::deque<double> script_;
    std::mt19937 engine_;
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
    int reseeds_ = 0;
};

// The ranges of the song task's shuffles.
inline constexpr ShuffleRange kOrderDraws{0, 9};
inline constexpr ShuffleRange kDeckDraws{1, 24};
