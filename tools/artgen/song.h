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
    QString kind;  // "play" (instrumental), "verse" or "refrain"
    QList<ScoreNote> melody;
    QStringList chords;  // one per two beats
    QString words;
    int line = 0;

    bool sung() const { return kind != QLatin1String("play"); }
    double beats() const;
};

struct Score {
    double tempo = 112;  // quarter notes per minute
    QList<Phrase> phrases;

    // The sung lines in order, exactly as the score spells them.
    QStringList lines() const;
};

// Throws ContentError naming the file and line of any mistake.
Score parseScore(const QString& path, const QByteArray& text);
Score loadScore(const QString& path);

constexpr int kSampleRate = 44100;

// Mono 16-bit PCM samples of the whole song.
QList<qint16> synthesise(const Score& score);
QByteArray encodeWav(const QList<qint16>& samples);

// How many syllables a Russian line has: one per vowel letter.
int syllableCount(const QString& words);

}  // namespace artgen
