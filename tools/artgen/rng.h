#pragma once
// A tiny xorshift64* generator. Every picture and the song seed their own
// instance, so the output never depends on the clock or on thread timing.

#include <cstdint>

namespace artgen {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull ^ 0xD1B54A32D192ED03ull)
    {
        if (state_ == 0)
            state_ = 0x2545F4914F6CDD1Dull;
        next();
    }

    std::uint64_t next()
    {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 2685821657736338717ull;
    }

    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return n <= 0 ? 0 : int(next() % std::uint64_t(n)); }
    bool chance(double p) { return uniform() < p; }

private:
    std::uint64_t state_;
};

}  // namespace artgen
