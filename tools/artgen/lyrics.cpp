#include "lyrics.h"

#include "score.h"
#include "syllables.h"

namespace artgen {

namespace {

QString lyricsTime(double seconds)
{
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
        if (n.midi >= 0) {
            const QString mark = lyricsTime(clock.seconds(at));
            if (next == 0)
                line = QLatin1Char('[') + mark + QLatin1Char(']');
            line += QLatin1Char('<') + mark + QLatin1Char('>') + parts.value(next++);
        }
        at += n.beats;
    }
    return line;
}

// The singing stops after this phrase: at the song's end, or for
// instrumental bars.
bool singingPausesAfter(const Score& score, qsizetype phrase)
{
    return phrase + 1 == score.phrases.size() || !score.phrases.at(phrase + 1).sung();
}

}  // namespace

QByteArray encodeLyrics(const Score& score)
{
    const BeatClock clock(score);
    QString out;
    double t = 0;  // in beats
    for (qsizetype i = 0; i < score.phrases.size(); ++i) {
        const Phrase& p = score.phrases.at(i);
        if (p.sung()) {
            out += lyricsLine(p, t, clock) + QLatin1Char('\n');
            if (singingPausesAfter(score, i))
                out += QLatin1Char('[') + lyricsTime(clock.seconds(t + p.beats())) + QStringLiteral("]\n");
        }
        t += p.beats();
    }
    return out.toUtf8();
}

}  // namespace artgen
