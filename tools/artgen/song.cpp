/*
 * Turns a score into a mono 16-bit sound, timed lyrics and a WAV file. parseScore checks the text
 * line by line into phrases. synthesise then walks those phrases in order, mixing melody,
 * accompaniment and drum hits into one float buffer with additive voices, adds a reverb,
 * normalises the peak and fades both ends. encodeLyrics walks the phrases the same way, splitting
 * each sung line into syllables, one per sounding note. Both build a BeatClock from the same
 * score, so the sound and the syllable marks agree on every time; encodeWav only wraps the samples
 * synthesise returns.
 */
#include "song.h"

#include "rng.h"
#include "scene.h"

#include <QFile>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace artgen {

namespace {

// Builds the "path:line: " prefix every parse error starts with.
QString where(const QString& path, int line)
{
    return QStringLiteral("%1:%2: ").arg(path).arg(line);
}

// "C4" → 60, "F#3" → 54, "Bb4" → 70.
int parsePitch(const QString& t)
{
    // One octave digit with an optional minus; "C-1" gives 0, and anything unmatched gives -2,
    // which callers treat as an error.
    static const QRegularExpression re(QStringLiteral("^([A-G])([#b]?)(-?\\d)$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return -2;
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int semitone = base[m.captured(1).at(0).unicode() - 'A'];
    if (m.captured(2) == QLatin1String("#"))
        ++semitone;
    else if (m.captured(2) == QLatin1String("b"))
        --semitone;
    // Octave 4 begins at 60: "Bb4" → 12 × 5 + 10 = 70.
    return 12 * (m.captured(3).toInt() + 1) + semitone;
}

// A chord symbol → root pitch class and the intervals above it.
bool parseChord(const QString& t, int* root, std::vector<int>* intervals)
{
    static const QRegularExpression re(QStringLiteral("^([A-G])([#b]?)(m?)(7?)$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return false;
    // A flat adds 11 instead of subtracting 1, so the value stays non-negative before the modulo:
    // "Cb" → 11, "B#" → 12 → 0, "F#m" → root 6 with {0, 3, 7}.
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};
    *root = base[m.captured(1).at(0).unicode() - 'A'];
    if (m.captured(2) == QLatin1String("#"))
        *root += 1;
    else if (m.captured(2) == QLatin1String("b"))
        *root += 11;
    *root %= 12;
    *intervals = {0, m.captured(3).isEmpty() ? 4 : 3, 7};
    // A "7" appends 10 semitones: "G7" → {0, 4, 7, 10}.
    if (!m.captured(4).isEmpty())
        intervals->push_back(10);
    return true;
}

// Equal temperament with MIDI 69 at 440 Hz: 81 → 880 Hz, 60 → about 261.6 Hz.
double frequency(double midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// An instrument for addNote: entry h of harmonics is the level of harmonic h + 1, the ADSR times
// are in seconds, and sustain is a level.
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

// Sine from a table: the synthesiser calls it tens of millions of times.
class SineTable {
public:
    // Stores kSize + 1 points, the last repeating sin(2π), so interpolation at index kSize - 1 can
    // still read i + 1.
    SineTable()
    {
        for (int i = 0; i <= kSize; ++i)
            table_[size_t(i)] = std::sin(2 * M_PI * i / kSize);
    }
    // The phase is in turns (1.0 = one full cycle).
    double operator()(double turns) const
    {
        // Only the fractional part counts, so phases may grow without bound; 0.25 turns gives x =
        // 1024, exactly sin(π/2) = 1, and points in between are interpolated linearly.
        const double x = (turns - std::floor(turns)) * kSize;
        const int i = int(x);
        const double f = x - i;
        return table_[size_t(i)] + f * (table_[size_t(i) + 1] - table_[size_t(i)]);
    }

private:
    static constexpr int kSize = 4096;
    std::array<double, kSize + 1> table_;
};

// Built once on the first call and shared by every later one.
const SineTable& sine()
{
    static const SineTable table;
    return table;
}

// Adds one note to the buffer: additive harmonics shaped by an ADSR envelope.
void addNote(std::vector<float>& buf, double start, double length, double freq, double amp, const Voice& v)
{
    const SineTable& sin = sine();
    // Start and length are truncated to whole samples; the release follows the held part, so a
    // note spans held + release samples.
    const int first = int(start * kSampleRate);
    const int held = int(length * kSampleRate);
    const int total = held + int(v.release * kSampleRate);
    const size_t nh = v.harmonics.size();
    std::vector<double> phase(nh, 0.0), level(nh), fall(nh);
    for (size_t h = 0; h < nh; ++h) {
        level[h] = v.harmonics[h];
        // Per-sample factor whose product over one second is exp(-(brightDecay × (h+1) + pluck));
        // for the bell's fundamental that is exp(-2.8) ≈ 0.06.
        fall[h] = std::exp(-(v.brightDecay * double(h + 1) + v.pluck) / kSampleRate);
    }
    // Phase step per sample in turns, multiplied by h + 1 for each harmonic below.
    const double step = freq / kSampleRate;
    double releaseFrom = 0;
    // Stops at the buffer's end, so a note running past it is cut off.
    for (int i = 0; i < total && first + i < int(buf.size()); ++i) {
        const double t = double(i) / kSampleRate;
        double env;
        if (t < v.attack)
            env = t / v.attack;
        else if (t < v.attack + v.decay)
            env = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
        else
            env = v.sustain;
        // releaseFrom holds the envelope at the last held sample, so the release falls linearly
        // from wherever the note stood, even mid-attack for a very short note, to zero at total.
        if (i < held)
            releaseFrom = env;
        else
            env = releaseFrom * (1 - double(i - held) / (total - held));
        // Vibrato waits 0.18 s, then grows in over 0.25 s; the table takes turns, so sin(5.2 t)
        // wobbles 5.2 times a second, and the flute's 0.004 swings pitch by ±0.4%.
        const double vib = v.vibrato > 0 && t > 0.18 ? 1 + v.vibrato * sin(5.2 * t) * std::min(1.0, (t - 0.18) * 4) : 1;
        double s = 0;
        for (size_t h = 0; h < nh; ++h) {
            phase[h] += step * double(h + 1) * vib;
            s += level[h] * sin(phase[h]);
            level[h] *= fall[h];
        }
        // Added with +=, so overlapping notes sum in the buffer.
        buf[size_t(first + i)] += float(amp * env * s);
    }
}

// A soft drum: a falling sine for the kick, a short noise burst for the tick.
void addKick(std::vector<float>& buf, double start, double amp)
{
    const int first = int(start * kSampleRate);
    double phase = 0;
    for (int i = 0; i < int(0.2 * kSampleRate) && first + i < int(buf.size()); ++i) {
        const double t = double(i) / kSampleRate;
        // Over 0.2 s the pitch glides from 120 Hz toward 50 Hz and the level falls as exp(-18 t);
        // phase here is in radians for std::sin, not in turns.
        phase += 2 * M_PI * (50 + 70 * std::exp(-t * 30)) / kSampleRate;
        buf[first + i] += float(amp * std::exp(-t * 18) * std::sin(phase));
    }
}

void addTick(std::vector<float>& buf, double start, double amp, Rng& rng)
{
    const int first = int(start * kSampleRate);
    double last = 0;
    for (int i = 0; i < int(0.05 * kSampleRate) && first + i < int(buf.size()); ++i) {
        const double t = double(i) / kSampleRate;
        // One draw per sample, so each tick advances the generator and the noise depends on the
        // order ticks are added.
        const double noise = rng.range(-1, 1);
        buf[first + i] += float(amp * std::exp(-t * 90) * (noise - last));  // differencing keeps it bright, not hissy
        last = noise;
    }
}

// A small Schroeder reverb: four combs in parallel, two all-passes in series.
void addRoom(std::vector<float>& buf, double wet)
{
    // Each comb feeds its lowpassed output back at 0.76 and adds a quarter of its delayed signal
    // to out.
    const int combDelays[] = {1557, 1617, 1491, 1422};
    std::vector<float> out(buf.size(), 0.0f);
    for (int d : combDelays) {
        std::vector<float> line(d, 0.0f);
        int pos = 0;
        float low = 0;
        for (size_t i = 0; i < buf.size(); ++i) {
            const float y = line[pos];
            low = y * 0.6f + low * 0.4f;  // damping: the room swallows the highs
            line[pos] = buf[i] + low * 0.76f;
            pos = (pos + 1) % d;
            out[i] += y * 0.25f;
        }
    }
    // Each all-pass uses gain 0.5: y = -0.5 x + delayed, and x + 0.5 y goes back into the line.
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
    // The dry signal stays and the reverb is added at wet within the existing length, so echoes
    // past the end are dropped.
    for (size_t i = 0; i < buf.size(); ++i)
        buf[i] += float(wet) * out[i];
}

bool isVowel(QChar c)
{
    // Cyrillic vowels in both cases; each one becomes its own syllable.
    static const QString vowels = QStringLiteral("аеёиоуыэюяАЕЁИОУЫЭЮЯ");
    return vowels.contains(c);
}

bool isSign(QChar c)
{
    // Soft and hard signs, which stay with the consonant before them.
    static const QString signs = QStringLiteral("ьъЬЪ");
    return signs.contains(c);
}

// Where the syllable of the vowel at `vowel` begins, the previous vowel's
// syllable having begun before `from`.
qsizetype syllableStart(const QString& words, qsizetype from, qsizetype vowel)
{
    // A space or other non-letter between the two vowels ends the earlier word, so the syllable
    // starts at the next word's first letter: "да нет" splits as "да " and "нет".
    for (qsizetype i = vowel - 1; i >= from; --i)
        if (!words.at(i).isLetter())
            return i + 1;  // the first letter of the vowel's own word
    // Inside a word the vowel takes the one letter before it, or the two letters before it when
    // the nearer is a sign; earlier letters stay with the previous syllable: "сестра" → "сест" +
    // "ра". Adjacent vowels take no letter.
    qsizetype start = vowel;
    if (start > from && isSign(words.at(start - 1)))
        --start;
    return start > from ? start - 1 : start;
}

QString lyricsTime(double seconds)
{
    // Minutes are not wrapped at 60: 75.456 s → 7546 hundredths → "01:15.46".
    const qint64 hundredths = qRound64(seconds * 100);
    return QStringLiteral("%1:%2.%3")
        .arg(hundredths / 6000, 2, 10, QLatin1Char('0'))
        .arg(hundredths / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

// One sung phrase: its line's time, then each syllable behind the mark of
// its note.
QString lyricsLine(const Phrase& phrase, double firstBeat, const BeatClock& clock)
{
    const QStringList parts = syllables(phrase.words);
    QString line;
    double at = firstBeat;
    qsizetype next = 0;
    for (const ScoreNote& n : phrase.melody) {
        // Rests advance time but take no syllable; the first sounding note also sets the line's
        // own [mark].
        if (n.midi >= 0) {
            const QString mark = lyricsTime(clock.seconds(at));
            if (next == 0)
                line = QLatin1Char('[') + mark + QLatin1Char(']');
            // value() yields an empty string past the end, so a surplus note adds a bare mark.
            line += QLatin1Char('<') + mark + QLatin1Char('>') + parts.value(next++);
        }
        at += n.beats;
    }
    return line;
}

}  // namespace

double Phrase::beats() const
{
    double sum = 0;
    for (const ScoreNote& n : melody)
        sum += n.beats;
    return sum;
}

QStringList Score::lines() const
{
    QStringList out;
    for (const Phrase& p : phrases)
        if (p.sung())
            out.append(p.words);
    return out;
}

// Each syllable holds exactly one vowel; letters before the first vowel join the first syllable
// and everything after the last joins the last, so the pieces concatenate back to the words. No
// vowel gives an empty list.
QStringList syllables(const QString& words)
{
    QList<qsizetype> vowels;
    for (qsizetype i = 0; i < words.size(); ++i)
        if (isVowel(words.at(i)))
            vowels.append(i);
    QList<qsizetype> starts;
    for (qsizetype v = 0; v < vowels.size(); ++v)
        starts.append(v == 0 ? 0 : syllableStart(words, vowels.at(v - 1) + 1, vowels.at(v)));
    QStringList out;
    for (qsizetype v = 0; v < starts.size(); ++v)
        out.append(words.mid(starts.at(v), (v + 1 < starts.size() ? starts.at(v + 1) : words.size()) - starts.at(v)));
    return out;
}

int syllableCount(const QString& words)
{
    return int(syllables(words).size());
}

Score parseScore(const QString& path, const QByteArray& text)
{
    Score score;
    double tempo = Phrase().tempo;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Throws with this line's prefix, and every check below relies on it not returning.
        auto fail = [&](const QString& what) { throw ContentError(where(path, lineNo) + what); };
        if (line.startsWith(QLatin1String("tempo "))) {
            bool ok = false;
            // Carries to every later phrase until the next tempo line.
            tempo = line.mid(6).trimmed().toDouble(&ok);
            if (!ok || tempo < 40 || tempo > 240)
                fail(QStringLiteral("tempo wants quarter notes per minute, 40 to 240"));
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('|'));
        if (fields.size() != 4)
            fail(QStringLiteral("a phrase is: kind | melody | chords | words"));
        Phrase phrase;
        phrase.line = lineNo;
        phrase.tempo = tempo;
        phrase.kind = fields[0].trimmed();
        if (phrase.kind != QLatin1String("play") && phrase.kind != QLatin1String("verse")
            && phrase.kind != QLatin1String("refrain"))
            fail(QStringLiteral("unknown phrase kind '%1' (play, verse or refrain)").arg(phrase.kind));
        for (const QString& tok : fields[1].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const int slash = tok.indexOf(QLatin1Char('/'));
            if (slash < 0)
                fail(QStringLiteral("note '%1' has no length (C4/1)").arg(tok));
            ScoreNote note;
            bool ok = false;
            note.beats = tok.mid(slash + 1).toDouble(&ok);
            if (!ok || note.beats <= 0)
                fail(QStringLiteral("note '%1' has a bad length").arg(tok));
            const QString pitch = tok.left(slash);
            if (pitch != QLatin1String("r")) {
                note.midi = parsePitch(pitch);
                if (note.midi < 0)
                    fail(QStringLiteral("'%1' is not a pitch like C4, F#3 or Bb4").arg(pitch));
            }
            phrase.melody.append(note);
        }
        // Chords are parsed only to refuse bad symbols; root and iv are thrown away.
        phrase.chords = fields[2].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& c : phrase.chords) {
            int root;
            std::vector<int> iv;
            if (!parseChord(c, &root, &iv))
                fail(QStringLiteral("'%1' is not a chord like C, Am or G7").arg(c));
        }
        phrase.words = fields[3].trimmed();
        // Two beats per chord, within 1e-9 for fractional lengths: 3 chords need 6 beats.
        if (std::abs(phrase.beats() - 2.0 * phrase.chords.size()) > 1e-9)
            fail(QStringLiteral("the melody lasts %1 beats but the chords %2")
                     .arg(phrase.beats())
                     .arg(2 * phrase.chords.size()));
        if (phrase.sung()) {
            const int notes = int(std::count_if(phrase.melody.cbegin(), phrase.melody.cend(),
                                                [](const ScoreNote& n) { return n.midi >= 0; }));
            const int syllables = syllableCount(phrase.words);
            // Tested before the count comparison, so empty words report as missing.
            if (phrase.words.isEmpty())
                fail(QStringLiteral("a sung phrase needs its words"));
            if (notes != syllables)
                fail(QStringLiteral("%1 notes for %2 syllables").arg(notes).arg(syllables));
        } else if (!phrase.words.isEmpty()) {
            fail(QStringLiteral("an instrumental phrase has no words"));
        }
        score.phrases.append(phrase);
    }
    // Exactly ten sung lines; this error names only the file.
    if (score.lines().size() != 10)
        throw ContentError(
            QStringLiteral("%1: the song has %2 sung lines, not 10").arg(path).arg(score.lines().size()));
    return score;
}

BeatClock::BeatClock(const Score& score)
{
    double beat = 0;
    for (const Phrase& p : score.phrases) {
        const double secondsPerBeat = 60.0 / p.tempo;
        // A new stretch only on a tempo change; its start in seconds comes from the stretches
        // stored so far, so it is computed before the append.
        if (stretches_.isEmpty() || stretches_.last().secondsPerBeat != secondsPerBeat)
            stretches_.append({beat, stretches_.isEmpty() ? 0 : seconds(beat), secondsPerBeat});
        beat += p.beats();
    }
    if (stretches_.isEmpty())
        stretches_.append({0, 0, 60.0 / Phrase().tempo});
}

const BeatClock::Stretch& BeatClock::stretchAt(double beat) const
{
    qsizetype i = stretches_.size() - 1;
    // Beats before the first stretch fall to stretch 0.
    while (i > 0 && stretches_.at(i).fromBeat > beat)
        --i;
    return stretches_.at(i);
}

double BeatClock::seconds(double beat) const
{
    const Stretch& s = stretchAt(beat);
    return s.fromSeconds + (beat - s.fromBeat) * s.secondsPerBeat;
}

double BeatClock::secondsPerBeat(double beat) const
{
    return stretchAt(beat).secondsPerBeat;
}

Score loadScore(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ContentError(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
    return parseScore(path, file.readAll());
}

QList<qint16> synthesise(const Score& score)
{
    const BeatClock clock(score);
    double totalBeats = 0;
    for (const Phrase& p : score.phrases)
        totalBeats += p.beats();
    const double tail = 2.5;
    // The clock's time for the last beat plus 2.5 s, leaving room for releases, the final chord
    // and reverb.
    std::vector<float> buf(size_t((clock.seconds(totalBeats) + tail) * kSampleRate), 0.0f);

    // The singing line: a warm, breathy flute with a gentle vibrato.
    Voice flute;
    flute.harmonics = {1.0, 0.42, 0.2, 0.09, 0.05, 0.02};
    flute.attack = 0.035;
    flute.decay = 0.18;
    flute.sustain = 0.72;
    flute.release = 0.16;
    flute.vibrato = 0.004;
    // Instrumental phrases: a glockenspiel-like bell.
    Voice bell;
    bell.harmonics = {1.0, 0.0, 0.35, 0.0, 0.18, 0.0, 0.08};
    bell.attack = 0.004;
    bell.decay = 0.3;
    bell.sustain = 0.45;
    bell.release = 0.35;
    bell.brightDecay = 1.6;
    bell.pluck = 1.2;
    Voice bass;
    bass.harmonics = {1.0, 0.55, 0.22, 0.1};
    bass.attack = 0.01;
    bass.decay = 0.25;
    bass.sustain = 0.6;
    bass.release = 0.08;
    bass.pluck = 1.5;
    Voice piano;
    piano.harmonics = {1.0, 0.5, 0.28, 0.14, 0.07};
    piano.attack = 0.006;
    piano.decay = 0.2;
    piano.sustain = 0.5;
    piano.release = 0.12;
    piano.brightDecay = 1.2;
    piano.pluck = 2.0;

    // A fixed seed, so the ticks' noise is the same on every run.
    Rng rng(3405);
    double t = 0;  // in beats
    for (const Phrase& p : score.phrases) {
        // Tempo changes only between phrases, so the rate at the phrase's first beat holds for all
        // of it.
        const double beat = clock.secondsPerBeat(t);
        double at = t;
        for (const ScoreNote& n : p.melody) {
            if (n.midi >= 0) {
                // Sung notes sound for 94% of their length, leaving a short gap; instrumental
                // notes play an octave up (+12) on the bell for 90%.
                if (p.sung())
                    addNote(buf, clock.seconds(at), n.beats * beat * 0.94, frequency(n.midi), 0.34, flute);
                else
                    addNote(buf, clock.seconds(at), n.beats * beat * 0.9, frequency(n.midi + 12), 0.24, bell);
            }
            at += n.beats;
        }
        // Accompaniment, "oom-pah": bass on the first beat of each chord,
        // the chord itself on the second.
        for (int c = 0; c < p.chords.size(); ++c) {
            int root;
            std::vector<int> iv;
            parseChord(p.chords.at(c), &root, &iv);
            // Chord c begins 2c beats into the phrase, matching the two beats per chord parseScore
            // enforces.
            const double chordAt = clock.seconds(t + 2.0 * c);
            // Bass at 36 + root: 36 for C, about 65.4 Hz.
            addNote(buf, chordAt, beat * 0.9, frequency(36 + root), 0.30, bass);
            for (int interval : iv) {
                int midi = 48 + root + interval;  // voiced into G3 … F#4, under the tune
                // Folds each tone into 55–66: for E (root 4) the tones 52, 56, 59 become 64, 56,
                // 59.
                while (midi < 55)
                    midi += 12;
                while (midi > 66)
                    midi -= 12;
                addNote(buf, chordAt + beat, beat * 0.7, frequency(midi), 0.085, piano);
            }
            // A kick on each chord's first beat, ticks on the off-beats at 0.5 and 1.5.
            addKick(buf, chordAt, 0.16);
            addTick(buf, chordAt + beat * 0.5, 0.05, rng);
            addTick(buf, chordAt + beat * 1.5, 0.05, rng);
        }
        t += p.beats();
    }
    // A last chord to end on the tonic.
    {
        int root;
        std::vector<int> iv;
        // Repeats the last phrase's last chord at the end of the song for 1.2 s, its tones from 60
        // + root without folding.
        parseChord(score.phrases.last().chords.last(), &root, &iv);
        const double endAt = clock.seconds(t);
        addNote(buf, endAt, 1.2, frequency(36 + root), 0.3, bass);
        for (int interval : iv)
            addNote(buf, endAt, 1.2, frequency(60 + root + interval), 0.09, piano);
    }

    addRoom(buf, 0.22);

    float peak = 0;
    for (float s : buf)
        peak = std::max(peak, std::abs(s));
    // Scales the loudest sample to 85% of full scale: a peak of 2.0 gives gain ≈ 13926, and a
    // silent buffer gets 0.
    const double gain = peak > 0 ? 0.85 * 32767.0 / peak : 0;
    QList<qint16> out;
    out.reserve(qsizetype(buf.size()));
    // A 10 ms linear fade-in; the fade-out covers the 2.5 s tail, falling linearly toward the last
    // sample.
    const size_t fadeIn = kSampleRate / 100;
    const size_t fadeOut = size_t(tail * kSampleRate);
    for (size_t i = 0; i < buf.size(); ++i) {
        double s = buf[i] * gain;
        if (i < fadeIn)
            s *= double(i) / fadeIn;
        if (i + fadeOut > buf.size())
            s *= double(buf.size() - i) / fadeOut;
        // Clamped to ±32767 and rounded, so -32768 never appears.
        out.append(qint16(std::lround(std::clamp(s, -32767.0, 32767.0))));
    }
    return out;
}

QByteArray encodeLyrics(const Score& score)
{
    const BeatClock clock(score);
    QString out;
    double t = 0;  // in beats
    for (qsizetype i = 0; i < score.phrases.size(); ++i) {
        const Phrase& p = score.phrases.at(i);
        if (p.sung()) {
            out += lyricsLine(p, t, clock) + QLatin1Char('\n');
            // After the last sung phrase of a run, a bare time mark at the moment that phrase
            // ends.
            if (i + 1 == score.phrases.size() || !score.phrases.at(i + 1).sung())
                out += QLatin1Char('[') + lyricsTime(clock.seconds(t + p.beats())) + QStringLiteral("]\n");
        }
        // Time advances over every phrase, sung or not, so the marks use the same beats as
        // synthesise.
        t += p.beats();
    }
    return out.toUtf8();
}

QByteArray encodeWav(const QList<qint16>& samples)
{
    // Two bytes per mono 16-bit sample.
    const quint32 dataBytes = quint32(samples.size()) * 2;
    QByteArray out;
    auto put16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    auto put32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    out.append("RIFF", 4);
    // The RIFF size counts what follows this field: the 36 remaining header bytes plus the data.
    put32(36 + dataBytes);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kSampleRate);
    // Byte rate, then block align, for one 16-bit channel.
    put32(kSampleRate * 2);
    put16(2);
    put16(16);
    out.append("data", 4);
    put32(dataBytes);
    // The cast keeps the two's-complement bits, written little-endian.
    for (qint16 s : samples)
        put16(quint16(s));
    return out;
}

}  // namespace artgen
