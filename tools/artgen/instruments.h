#pragma once
// The instruments of the song: additive voices shaped by an envelope, and a
// soft drum. Each adds its sound into a track of float samples.

#include <vector>

namespace artgen {

class Rng;

constexpr int kSampleRate = 44100;

// Mono samples at kSampleRate, mixed by adding.
using Track = std::vector<float>;

struct Voice {
    std::vector<double> harmonics;
    double attack = 0.02;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.15;
    double vibrato = 0;      // depth as a fraction of the frequency
    double brightDecay = 0;  // higher harmonics fade faster by this much per second per harmonic
    double pluck = 0;        // exponential fall of the whole note, per second
};

// The pitch of a MIDI note number in hertz (A4 = 69 = 440 Hz).
double frequency(double midi);

// One note of a voice held for `length` seconds from `start`, then released.
void addNote(Track& track, double start, double length, double freq, double amp, const Voice& v);

// A soft drum: a falling sine for the kick, a short noise burst for the tick.
void addKick(Track& track, double start, double amp);
void addTick(Track& track, double start, double amp, Rng& rng);

}  // namespace artgen
