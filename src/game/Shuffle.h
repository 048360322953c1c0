#pragma once

#include <cstdint>
#include <random>
#include <span>

// Every random order of the game comes from one scheme, the draw-and-repair
// shuffle: each place draws a value, a repeat of an earlier draw is wiped to 0,
// and the places holding 0 are refilled, left to right, with the values that
// were never drawn, in ascending order. Its quirks are part of the game (the
// last value of the range is never drawn; in a range that starts at 0, 0 also
// marks a hole), so it is kept exactly as it is.

// Uniform numbers in [0, 1), reseeded at the start of every shuffle.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseed() = 0;
    virtual double next() = 0;
};

// The program's source: reseeded from the clock.
class ClockRandom final : public RandomSource {
public:
    void reseed() override;
    double next() override;

private:
    std::mt19937_64 engine_;
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
};

struct ShuffleRange {
    int firstValue;  // the values are firstValue … firstValue + places - 1
    int drawScale;   // a draw is Int(r × drawScale) + firstValue
};

// Shuffles places in situ and leaves in matchCount what the repair pass left
// there (the windows keep that scratch counter as a variable of their own).
void drawAndRepair(std::span<std::int16_t> places, ShuffleRange range, RandomSource& random, std::int16_t& matchCount);
