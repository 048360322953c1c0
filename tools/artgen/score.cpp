/*
 * Reads the song's score text into phrases, checking each line as it goes, and builds the clock
 * that turns beats into seconds. ScoreReader walks the lines in order and records each line's
 * number, so every failure can name it. It carries the latest tempo line into each phrase it
 * builds. Each phrase is split into kind, notes, chords and words, then its length and syllable
 * count are checked. BeatClock scans the finished phrases once and keeps one stretch per run of
 * equal tempo.
 */
#include "score.h"

#include "contenterror.h"
#include "syllables.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// The semitone of a note letter with its sharp or flat above the octave's C;
// B# comes out as 12 and Cb as -1, a step into the next or last octave.
int semitoneOf(QChar letter, const QString& accidental)
{
    // Indexed by letter minus 'A', so 'C' reads slot 2 and gives 0; both callers have already
    // limited the letter to A–G with their patterns.
    static const int fromA[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int semitone = fromA[letter.unicode() - 'A'];
    if (accidental == QLatin1String("#"))
        ++semitone;
    else if (accidental == QLatin1String("b"))
        --semitone;
    return semitone;
}

// "C4" → 60, "F#3" → 54, "Bb4" → 70; -2 for anything else.
int parsePitch(const QString& t)
{
    // One octave digit with an optional minus: "C-1" gives 0, "C10" does not match and gives -2,
    // and "Cb-1" gives -1, which readNote still refuses as below zero.
    static const QRegularExpression re(QStringLiteral("^([A-G])([#b]?)(-?\\d)$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return -2;
    return 12 * (m.captured(3).toInt() + 1) + semitoneOf(m.captured(1).at(0), m.captured(2));
}

// Rests carry midi -1 and are skipped, so this is the number of syllables a sung phrase must have.
int countNotes(const Phrase& phrase)
{
    return int(
        std::count_if(phrase.melody.cbegin(), phrase.melody.cend(), [](const ScoreNote& n) { return n.midi >= 0; }));
}

// Reads the score line by line; every mistake names its line.
class ScoreReader {
public:
    explicit ScoreReader(const QString& path) : path_(path) {}

    // line_ is set before each line is handled, so any fail() reached from it names that line;
    // tempo_ persists, so a tempo line governs every later phrase until the next one.
    Score read(const QByteArray& text)
    {
        Score score;
        const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            line_ = i + 1;
            const QString line = lines.at(i).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            // The space belongs to the prefix: a bare "tempo" line falls through to readPhrase and
            // fails its field count.
            if (line.startsWith(QLatin1String("tempo ")))
                readTempo(line.mid(6));
            else
                score.phrases.append(readPhrase(line));
        }
        // Only sung phrases count here, and this error names the file but no line.
        if (score.lines().size() != 10)
            throw ContentError(
                QStringLiteral("%1: the song has %2 sung lines, not 10").arg(path_).arg(score.lines().size()));
        return score;
    }

private:
    [[noreturn]] void fail(const QString& what) const { throw ContentError(sourcePlace(path_, line_) + what); }

    void readTempo(const QString& value)
    {
        bool ok = false;
        tempo_ = value.trimmed().toDouble(&ok);
        // Non-numbers and values outside 40–240 are refused; "tempo 90" gives later phrases 60/90
        // ≈ 0.667 s per beat.
        if (!ok || tempo_ < 40 || tempo_ > 240)
            fail(QStringLiteral("tempo wants quarter notes per minute, 40 to 240"));
    }

    Phrase readPhrase(const QString& line)
    {
        // Exactly four fields, so a '|' inside the words makes the line fail.
        const QStringList fields = line.split(QLatin1Char('|'));
        if (fields.size() != 4)
            fail(QStringLiteral("a phrase is: kind | melody | chords | words"));
        Phrase phrase;
        phrase.line = line_;
        phrase.tempo = tempo_;
        phrase.kind = readKind(fields[0].trimmed());
        // Empty parts are dropped, so runs of spaces between notes do no harm.
        for (const QString& token : fields[1].split(QLatin1Char(' '), Qt::SkipEmptyParts))
            phrase.melody.append(readNote(token));
        phrase.chords = readChords(fields[2]);
        phrase.words = fields[3].trimmed();
        // Length is checked before words, so a phrase wrong in both reports its length.
        checkLength(phrase);
        checkWords(phrase);
        return phrase;
    }

    QString readKind(const QString& kind) const
    {
        if (kind != QLatin1String("play") && kind != QLatin1String("verse") && kind != QLatin1String("refrain"))
            fail(QStringLiteral("unknown phrase kind '%1' (play, verse or refrain)").arg(kind));
        return kind;
    }

    // "C4/1", "F#3/0.5", "r/2" (a rest).
    ScoreNote readNote(const QString& token) const
    {
        // "F#3/0.5": slash at 3, beats 0.5, pitch "F#3" → 54; "r/2" leaves midi at -1, a two-beat
        // rest.
        const int slash = token.indexOf(QLatin1Char('/'));
        if (slash < 0)
            fail(QStringLiteral("note '%1' has no length (C4/1)").arg(token));
        ScoreNote note;
        bool ok = false;
        note.beats = token.mid(slash + 1).toDouble(&ok);
        // Zero, negative and unconvertible lengths all fail, e.g. "C4/" with its empty length.
        if (!ok || note.beats <= 0)
            fail(QStringLiteral("note '%1' has a bad length").arg(token));
        const QString pitch = token.left(slash);
        if (pitch != QLatin1String("r")) {
            note.midi = parsePitch(pitch);
            if (note.midi < 0)
                fail(QStringLiteral("'%1' is not a pitch like C4, F#3 or Bb4").arg(pitch));
        }
        return note;
    }

    QStringList readChords(const QString& field) const
    {
        const QStringList chords = field.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& c : chords)
            if (!parseChord(c))
                fail(QStringLiteral("'%1' is not a chord like C, Am or G7").arg(c));
        return chords;
    }

    // Every chord lasts two beats, and the tune fills exactly its chords.
    void checkLength(const Phrase& phrase) const
    {
        // The tolerance absorbs rounding in fractional lengths: three chords need 6 beats, which
        // notes of 1, 0.5, 0.5, 2 and 2 fill.
        if (std::abs(phrase.beats() - 2.0 * phrase.chords.size()) > 1e-9)
            fail(QStringLiteral("the melody lasts %1 beats but the chords %2")
                     .arg(phrase.beats())
                     .arg(2 * phrase.chords.size()));
    }

    // A sung phrase has a note for every syllable; an instrumental one has
    // no words at all.
    void checkWords(const Phrase& phrase) const
    {
        if (phrase.sung()) {
            const int notes = countNotes(phrase);
            const int syllables = syllableCount(phrase.words);
            // Tested after counting but before comparing, so an empty sung line reports missing
            // words rather than a count mismatch.
            if (phrase.words.isEmpty())
                fail(QStringLiteral("a sung phrase needs its words"));
            if (notes != syllables)
                fail(QStringLiteral("%1 notes for %2 syllables").arg(notes).arg(syllables));
        } else if (!phrase.words.isEmpty()) {
            fail(QStringLiteral("an instrumental phrase has no words"));
        }
    }

    QString path_;
    int line_ = 0;
    // Phrases before any tempo line get Phrase's default of 112.
    double tempo_ = Phrase().tempo;
};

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

std::optional<Chord> parseChord(const QString& symbol)
{
    static const QRegularExpression re(QStringLiteral("^([A-G])([#b]?)(m?)(7?)$"));
    const auto m = re.match(symbol);
    if (!m.hasMatch())
        return std::nullopt;
    Chord chord;
    // Adding 12 before the modulo keeps edge spellings in range: "Cb" gives -1 → 11 and "B#" gives
    // 12 → 0; "Bbm7" ends as root 10 with {0, 3, 7, 10}.
    chord.root = (semitoneOf(m.captured(1).at(0), m.captured(2)) + 12) % 12;
    // An "m" narrows the third from 4 to 3 semitones; a "7" then appends 10.
    chord.intervals = {0, m.captured(3).isEmpty() ? 4 : 3, 7};
    if (!m.captured(4).isEmpty())
        chord.intervals.push_back(10);
    return chord;
}

Score parseScore(const QString& path, const QByteArray& text)
{
    return ScoreReader(path).read(text);
}

Score loadScore(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ContentError(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
    return parseScore(path, file.readAll());
}

BeatClock::BeatClock(const Score& score)
{
    double beat = 0;
    for (const Phrase& p : score.phrases) {
        const double secondsPerBeat = 60.0 / p.tempo;
        // A stretch begins only where the tempo differs from the last; its start time comes from
        // seconds() over the stretches already stored, so it is computed before the append. 8
        // beats at 112 then a phrase at 120 gives a stretch from beat 8 at 8 × 60/112 ≈ 4.286 s.
        if (stretches_.isEmpty() || stretches_.last().secondsPerBeat != secondsPerBeat)
            stretches_.append({beat, stretches_.isEmpty() ? 0 : seconds(beat), secondsPerBeat});
        beat += p.beats();
    }
    // With no phrases there is still one stretch at the default tempo, so stretchAt always has an
    // entry.
    if (stretches_.isEmpty())
        stretches_.append({0, 0, 60.0 / Phrase().tempo});
}

const BeatClock::Stretch& BeatClock::stretchAt(double beat) const
{
    // Walks back to the last stretch starting at or before beat; beats before the first stretch
    // fall to index 0.
    qsizetype i = stretches_.size() - 1;
    while (i > 0 && stretches_.at(i).fromBeat > beat)
        --i;
    return stretches_.at(i);
}

double BeatClock::seconds(double beat) const
{
    const Stretch& s = stretchAt(beat);
    // Linear within the stretch: at 112 bpm, beat 4 gives 4 × 60/112 ≈ 2.143 s.
    return s.fromSeconds + (beat - s.fromBeat) * s.secondsPerBeat;
}

double BeatClock::secondsPerBeat(double beat) const
{
    return stretchAt(beat).secondsPerBeat;
}

}  // namespace artgen
