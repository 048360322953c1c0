#pragma once
// The song's score in text form (content/song.score): phrases of melody,
// chords and words, and the clock that turns its beats into seconds.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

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

// A chord symbol of the score: its root's pitch class (C = 0) and the
// intervals above the root.
struct Chord {
    int root = 0;
    std::vector<int> intervals;
};

// "C", "Am", "F#", "G7", "Bbm7" …; nothing for anything else.
std::optional<Chord> parseChord(const QString& symbol);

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

}  // namespace artgen
