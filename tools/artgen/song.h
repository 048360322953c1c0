#pragma once
// The song: a score in text form (content/song.score) and a synthesiser
// that plays it into a 16-bit PCM wave file.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace artgen {

struct ScoreNote {
    int midi = -1;  // -1 is a rest
    double beats = 1;
};

struct Phrase {
    QString kind;        // "play" (instrumental), "verse" or "refrain"
    double tempo = 112;  // quarter notes per minute, from the last "tempo" line before the phrase
    QList<ScoreNote> melody;
    QStringList chords;  // one per two beats
    QString words;
    int line = 0;

    bool sung() const { return kind != QLatin1String("play"); }
    double beats() const;
};

struct Score {
    QList<Phrase> phrases;

    // The sung lines in order, exactly as the score spells them.
    QStringList lines() const;
};

// Throws ContentError naming the file and line of any mistake.
Score parseScore(const QString& path, const QByteArray& text);
Score loadScore(const QString& path);

// Seconds from the start of the song for a position counted in beats from its
// start, every tempo change in its place. The synthesiser and the sing-along
// timings read the same clock, so the words keep step with the tune.
class BeatClock {
public:
    explicit BeatClock(const Score& score);
    double seconds(double beat) const;
    double secondsPerBeat(double beat) const;

private:
    // From fromBeat on, the song goes at one tempo.
    struct Stretch {
        double fromBeat = 0;
        double fromSeconds = 0;
        double secondsPerBeat = 0;
    };
    const Stretch& stretchAt(double beat) const;

    QList<Stretch> stretches_;
};

constexpr int kSampleRate = 44100;

// Mono 16-bit PCM samples of the whole song.
QList<qint16> synthesise(const Score& score);
QByteArray encodeWav(const QList<qint16>& samples);

// A Russian line cut into its syllables, one per vowel letter; together they
// spell the line. Inside a word the last consonant before a vowel (with its
// soft or hard sign) opens the vowel's syllable and the consonants before it
// close the syllable before; spaces and punctuation end the syllable they
// follow.
QStringList syllables(const QString& words);
int syllableCount(const QString& words);

// The sing-along timings as enhanced LRC: every sung line starts with its
// [mm:ss.xx] time and carries a <mm:ss.xx> mark before each syllable, when its
// note begins; an empty timed line marks where the singing pauses for
// instrumental bars or ends.
QByteArray encodeLyrics(const Score& score);

}  // namespace artgen
