#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// When each line of the song is sung and when each of its syllables begins,
// read from the enhanced LRC file beside the song, and what is lit at any
// moment of it. No widgets: the song stage shows what this decides.
//
// The file is an extra: whatever is wrong with it (missing, empty, too big,
// not UTF-8, a line that is not LRC, marks out of order) leaves the timings
// empty with the problem in Russian, and the song plays on without
// highlighting. Timed lines whose words are not one of the song's lines are
// kept as pauses: nothing is lit while they last.
namespace singalong {

// Files beyond this are not timings of a children's song.
constexpr qint64 kMaxFileBytes = 64 * 1024;
// The steps in which the mark under the current syllable grows across it.
constexpr int kMarkSteps = 4;

struct Syllable {
    qint64 startMs = 0;
    int begin = 0;  // characters of the song line
    int end = 0;
};

struct TimedLine {
    qint64 startMs = 0;
    int line = -1;  // the song line sung from startMs on; -1: none
    QList<Syllable> syllables;
};

// What is lit at one moment of the song.
struct SungPlace {
    int line = -1;         // -1: nothing is being sung
    int sungEnd = 0;       // the characters sung so far, the current syllable's included
    int currentBegin = 0;  // the current syllable
    int currentEnd = 0;
    int markStep = 0;  // 0 … kMarkSteps - 1: how far into the current syllable

    bool isLit() const { return line >= 0; }
    friend bool operator==(const SungPlace&, const SungPlace&) = default;
};

class SongTimings {
public:
    SongTimings() = default;

    // songLines: the song's lines in sung order, as the text boxes show them.
    static SongTimings parse(const QByteArray& bytes, const QStringList& songLines, QString* problem);
    static SongTimings read(const QString& path, const QStringList& songLines, QString* problem);

    bool isEmpty() const { return lines_.isEmpty(); }
    const QList<TimedLine>& lines() const { return lines_; }

    SungPlace at(qint64 ms) const;
    // The first moment after ms at which at() may change; -1 when it never
    // changes again.
    qint64 nextChange(qint64 ms) const;

private:
    explicit SongTimings(QList<TimedLine> lines);
    // The moments at which the mark of syllable s of a line grows, the
    // syllable's own start first.
    QList<qint64> markSteps(int timedLine, int syllable) const;
    qint64 syllableEnd(int timedLine, int syllable) const;

    QList<TimedLine> lines_;
    QList<qint64> changes_;  // sorted, no repeats
};

}  // namespace singalong
