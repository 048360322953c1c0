/*
 * Additive synthesis into float tracks. A shared sine table serves addNote, whose voice sums
 * decaying harmonics under an attack-decay-sustain envelope, a linear release and optional
 * vibrato. addKick and addTick make drum hits. Every function mixes by adding into the track and
 * stops at the track's end, so calls may come in any order.
 */
#include "instruments.h"

#include "rng.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace artgen {

namespace {

// Sine from a table: the synthesiser calls it tens of millions of times.
class SineTable {
public:
    SineTable()
    {
        // One extra entry at kSize repeats the value at 0, so the lookup below can read table_[i +
        // 1] when i is 4095.
        for (int i = 0; i <= kSize; ++i)
            table_[size_t(i)] = std::sin(2 * M_PI * i / kSize);
    }
    // The phase is in turns (1.0 = one full cycle).
    double operator()(double turns) const
    {
        // Only the fractional part of the turn counts, so phases may grow without bound and
        // negative ones wrap as well; x stays in [0, kSize).
        const double x = (turns - std::floor(turns)) * kSize;
        const int i = int(x);
        const double f = x - i;
        return table_[size_t(i)] + f * (table_[size_t(i) + 1] - table_[size_t(i)]);
    }

private:
    static constexpr int kSize = 4096;
    std::array<double, kSize + 1> table_;
};

const SineTable& sine()
{
    // Built once on first use; initialising a function-local static is thread-safe since C++11, so
    // parallel jobs can share the table.
    static const SineTable table;
    return table;
}

// The attack, decay and sustain of a held note `t` seconds after it starts.
double heldEnvelope(const Voice& v, double t)
{
    // The envelope rises linearly to 1 over the attack, then falls linearly to the sustain level
    // by attack + decay.
    if (t < v.attack)
        return t / v.attack;
    if (t < v.attack + v.decay)
        return 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
    return v.sustain;
}

// A slow vibrato that sets in once the note has sounded a moment.
double vibratoAt(const Voice& v, double t)
{
    // Vibrato waits 0.18 s, then its depth ramps up over 0.25 s, at 5.2 cycles per second.
    return v.vibrato > 0 && t > 0.18 ? 1 + v.vibrato * sine()(5.2 * t) * std::min(1.0, (t - 0.18) * 4) : 1;
}

}  // namespace

double frequency(double midi)
{
    // Every twelve semitones double the pitch, so MIDI 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void addNote(Track& track, double start, double length, double freq, double amp, const Voice& v)
{
    const SineTable& sin = sine();
    const int first = int(start * kSampleRate);
    const int held = int(length * kSampleRate);
    // total covers the held part and then the release.
    const int total = held + int(v.release * kSampleRate);
    const size_t nh = v.harmonics.size();
    std::vector<double> phase(nh, 0.0), level(nh), fall(nh);
    for (size_t h = 0; h < nh; ++h) {
        level[h] = v.harmonics[h];
        // This is a per-sample decay. With brightDecay 2 and pluck 1, the fundamental falls by
        // e^-3 over one second and the second harmonic by e^-5.
        fall[h] = std::exp(-(v.brightDecay * double(h + 1) + v.pluck) / kSampleRate);
    }
    // Phases are measured in turns, so each sample advances a harmonic by its frequency divided by
    // the sample rate.
    const double step = freq / kSampleRate;
    double releaseFrom = 0;
    for (int i = 0; i < total && first + i < int(track.size()); ++i) {
        const double t = double(i) / kSampleRate;
        double env = heldEnvelope(v, t);
        // The release starts from the level the envelope had reached at the last held sample, so a
        // note shorter than its attack releases from below 1. From there it fades linearly to
        // zero.
        if (i < held)
            releaseFrom = env;
        else
            env = releaseFrom * (1 - double(i - held) / (total - held));
        const double vib = vibratoAt(v, t);
        double s = 0;
        for (size_t h = 0; h < nh; ++h) {
            phase[h] += step * double(h + 1) * vib;
            s += level[h] * sin(phase[h]);
            level[h] *= fall[h];
        }
        track[size_t(first + i)] += float(amp * env * s);
    }
}

void addKick(Track& track, double start, double amp)
{
    const int first = int(start * kSampleRate);
    double phase = 0;
    for (int i = 0; i < int(0.2 * kSampleRate) && first + i < int(track.size()); ++i) {
        const double t = double(i) / kSampleRate;
        // The pitch sweeps from 120 Hz down towards 50 Hz within a few tens of milliseconds while
        // the level decays.
        phase += 2 * M_PI * (50 + 70 * std::exp(-t * 30)) / kSampleRate;
        track[first + i] += float(amp * std::exp(-t * 18) * std::sin(phase));
    }
}

void addTick(Track& track, double start, double amp, Rng& rng)
{
    const int first = int(start * kSampleRate);
    double last = 0;
    for (int i = 0; i < int(0.05 * kSampleRate) && first + i < int(track.size()); ++i) {
        const double t = double(i) / kSampleRate;
        const double noise = rng.range(-1, 1);
        track[first + i] += float(amp * std::exp(-t * 90) * (noise - last));  // differencing keeps it bright, not hissy
        last = noise;
    }
}

}  // namespace artgen
