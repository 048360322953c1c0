/*
 * Fills a span of places with each value of a range by drawing every place from a freshly reseeded
 * RandomSource, wiping later repeats of a value to 0 and handing the wiped places the undrawn
 * values in ascending order. ClockRandom supplies the draws from a 64-bit Mersenne Twister seeded
 * from two clocks.
 */
#include "game/Shuffle.h"

#include <chrono>
#include <vector>

void ClockRandom::reseed()
{
    // Both clocks' tick counts are XORed into one 64-bit seed.
    engine_.seed(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())
                 ^ std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
}

double ClockRandom::next()
{
    return uniform_(engine_);
}

void drawAndRepair(std::span<std::int16_t> places, ShuffleRange range, RandomSource& random, std::int16_t& matchCount)
{
    random.reseed();
    for (std::int16_t& place : places)
        place = std::int16_t(int(random.next() * range.drawScale) + range.firstValue);

    std::vector<std::int16_t> missing;
    const int lastValue = range.firstValue + int(places.size()) - 1;
    for (int value = range.firstValue; value <= lastValue; ++value) {
        // Reset for each value, so after the loop the caller's matchCount holds the count for
        // lastValue.
        matchCount = 0;
        for (std::int16_t& place : places) {
            if (place == value) {
                // The first place holding value keeps it, and each later one becomes a hole. E.g.
                // draws 3, 1, 3 over values 1 … 3: the second 3 is wiped and 2 is missing, giving
                // 3, 1, 2.
                if (matchCount != 0)
                    place = 0;
                ++matchCount;
            }
        }
        if (matchCount == 0)
            missing.push_back(std::int16_t(value));
    }

    // When 0 is a value too, a drawn 0 is refilled like a hole, and the last
    // hole finds no missing value left: it gets 0 back.
    std::size_t next = 0;
    for (std::int16_t& place : places) {
        if (place == 0)
            place = next < missing.size() ? missing[next++] : std::int16_t(0);
    }
}
