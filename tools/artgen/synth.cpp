#include "synth.h"

#include "rng.h"
#include "score.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// Seconds of sound after the last chord, for it and the room to fade.
constexpr double kTailSeconds = 2.5;

struct Band {
    Voice flute;  // the singing line: a warm, breathy flute with a gentle vibrato
    Voice bell;   // instrumental phrases: a glockenspiel-like bell
    Voice bass;
    Voice piano;
};

Band makeBand()
{
    Band band;
    band.flute.harmonics = {1.0, 0.42, 0.2, 0.09, 0.05, 0.02};
    band.flute.attack = 0.035;
    band.flute.decay = 0.18;
    band.flute.sustain = 0.72;
    band.flute.release = 0.16;
    band.flute.vibrato = 0.004;
    band.bell.harmonics = {1.0, 0.0, 0.35, 0.0, 0.18, 0.0, 0.08};
    band.bell.attack = 0.004;
    band.bell.decay = 0.3;
    band.bell.sustain = 0.45;
    band.bell.release = 0.35;
    band.bell.brightDecay = 1.6;
    band.bell.pluck = 1.2;
    band.bass.harmonics = {1.0, 0.55, 0.22, 0.1};
    band.bass.attack = 0.01;
    band.bass.decay = 0.25;
    band.bass.sustain = 0.6;
    band.bass.release = 0.08;
    band.bass.pluck = 1.5;
    band.piano.harmonics = {1.0, 0.5, 0.28, 0.14, 0.07};
    band.piano.attack = 0.006;
    band.piano.decay = 0.2;
    band.piano.sustain = 0.5;
    band.piano.release = 0.12;
    band.piano.brightDecay = 1.2;
    band.piano.pluck = 2.0;
    return band;
}

// A chord's note voiced into G3 … F#4, under the tune.
int accompanimentPitch(int root, int interval)
{
    int midi = 48 + root + interval;
    while (midi < 55)
        midi += 12;
    while (midi > 66)
        midi -= 12;
    return midi;
}

// Plays the score phrase by phrase onto one track.
class Player {
public:
    explicit Player(const Score& score) : score_(score), clock_(score), band_(makeBand()), rng_(3405) {}

    Track play()
    {
        double totalBeats = 0;
        for (const Phrase& p : score_.phrases)
            totalBeats += p.beats();
        track_.assign(size_t((clock_.seconds(totalBeats) + kTailSeconds) * kSampleRate), 0.0f);
        double t = 0;  // in beats
        for (const Phrase& p : score_.phrases) {
            playMelody(p, t);
            playAccompaniment(p, t);
            t += p.beats();
        }
        playFinalChord(t);
        return std::move(track_);
    }

private:
    // Sung phrases on the flute, instrumental ones an octave up on the bell.
    void playMelody(const Phrase& p, double t)
    {
        const double beat = clock_.secondsPerBeat(t);
        double at = t;
        for (const ScoreNote& n : p.melody) {
            if (n.midi >= 0) {
                if (p.sung())
                    addNote(track_, clock_.seconds(at), n.beats * beat * 0.94, frequency(n.midi), 0.34, band_.flute);
                else
                    addNote(track_, clock_.seconds(at), n.beats * beat * 0.9, frequency(n.midi + 12), 0.24, band_.bell);
            }
            at += n.beats;
        }
    }

    // "Oom-pah": bass on the first beat of each chord, the chord itself on
    // the second, a kick and two ticks under them.
    void playAccompaniment(const Phrase& p, double t)
    {
        const double beat = clock_.secondsPerBeat(t);
        for (int c = 0; c < p.chords.size(); ++c) {
            const Chord chord = parseChord(p.chords.at(c)).value();
            const double chordAt = clock_.seconds(t + 2.0 * c);
            addNote(track_, chordAt, beat * 0.9, frequency(36 + chord.root), 0.30, band_.bass);
            for (int interval : chord.intervals)
                addNote(track_, chordAt + beat, beat * 0.7, frequency(accompanimentPitch(chord.root, interval)), 0.085,
                        band_.piano);
            addKick(track_, chordAt, 0.16);
            addTick(track_, chordAt + beat * 0.5, 0.05, rng_);
            addTick(track_, chordAt + beat * 1.5, 0.05, rng_);
        }
    }

    // A last chord to end on the tonic.
    void playFinalChord(double t)
    {
        const Chord chord = parseChord(score_.phrases.last().chords.last()).value();
        const double endAt = clock_.seconds(t);
        addNote(track_, endAt, 1.2, frequency(36 + chord.root), 0.3, band_.bass);
        for (int interval : chord.intervals)
            addNote(track_, endAt, 1.2, frequency(60 + chord.root + interval), 0.09, band_.piano);
    }

    const Score& score_;
    const BeatClock clock_;
    const Band band_;
    Rng rng_;
    Track track_;
};

// A small Schroeder reverb: four combs in parallel, two all-passes in series.
void addRoom(Track& track, double wet)
{
    const int combDelays[] = {1557, 1617, 1491, 1422};
    std::vector<float> out(track.size(), 0.0f);
    for (int d : combDelays) {
        std::vector<float> line(d, 0.0f);
        int pos = 0;
        float low = 0;
        for (size_t i = 0; i < track.size(); ++i) {
            const float y = line[pos];
            low = y * 0.6f + low * 0.4f;  // damping: the room swallows the highs
            line[pos] = track[i] + low * 0.76f;
            pos = (pos + 1) % d;
            out[i] += y * 0.25f;
        }
    }
    for (int d : {225, 556}) {
        std::vector<float> line(d, 0.0f);
        int pos = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            const float delayed = line[pos];
            const float x = out[i];
            const float y = -0.5f * x + delayed;
            line[pos] = x + 0.5f * y;
            pos = (pos + 1) % d;
            out[i] = y;
        }
    }
    for (size_t i = 0; i < track.size(); ++i)
        track[i] += float(wet) * out[i];
}

// The track scaled to a little under full scale, faded in over a hundredth
// of a second and out over its tail, as 16-bit samples.
QList<qint16> toPcm(const Track& track)
{
    float peak = 0;
    for (float s : track)
        peak = std::max(peak, std::abs(s));
    const double gain = peak > 0 ? 0.85 * 32767.0 / peak : 0;
    QList<qint16> out;
    out.reserve(qsizetype(track.size()));
    const size_t fadeIn = kSampleRate / 100;
    const size_t fadeOut = size_t(kTailSeconds * kSampleRate);
    for (size_t i = 0; i < track.size(); ++i) {
        double s = track[i] * gain;
        if (i < fadeIn)
            s *= double(i) / fadeIn;
        if (i + fadeOut > track.size())
            s *= double(track.size() - i) / fadeOut;
        out.append(qint16(std::lround(std::clamp(s, -32767.0, 32767.0))));
    }
    return out;
}

}  // namespace

QList<qint16> synthesise(const Score& score)
{
    Track track = Player(score).play();
    addRoom(track, 0.22);
    return toPcm(track);
}

}  // namespace artgen
