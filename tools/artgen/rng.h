#pragma once
// A tiny xorshift64* generator. Every picture and the song seed their own
// instance, so the output never depends on the clock or on thread timing.

#include <cstdint>

namespace artgen {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull ^ 0xD1B54A32D192ED03ull)
    {
        if (m_state == 0)
            m_state = 0x2545F4914F6CDD1Dull;
        next();
    }

    std::uint64_t next()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 2685821657736338717ull;
    }

    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return n <= 0 ? 0 : int(next() % std::uint64_t(n)); }
    bool chance(double p) { return uniform() < p; }

private:
    std::uint64_t m_state;
};

}  // namespace artgen
