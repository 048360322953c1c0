/*
 * Reads the song's timing file, LRC style, and answers for a playback position which song line is
 * being sung and how far. Reader walks the file row by row. It parses [mm:ss] line stamps and
 * <mm:ss> syllable marks into TimedLines, matched against the song's own lines. read and parse
 * wrap it with size, encoding and matching checks, and they turn each failure into a problem text.
 * A SongTimings built from these lines keeps a sorted list of every moment the display changes.
 * at() then computes the current place, and nextChange() tells when to look again.
 */
#include "task/SongTimings.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace singalong {
namespace {

// mm:ss, mm:ss.x, mm:ss.xx or mm:ss.xxx; -1 for anything else.
qint64 parseTime(const QString& text)
{
    // Minutes take one to three digits and seconds 00 … 59. The fraction may follow a dot or a
    // colon.
    static const QRegularExpression time(QStringLiteral("^(\\d{1,3}):([0-5]\\d)(?:[.:](\\d{1,3}))?$"));
    const QRegularExpressionMatch m = time.match(text);
    if (!m.hasMatch())
        return -1;
    const QString fraction = m.captured(3);
    qint64 ms = m.captured(1).toLongLong() * 60000 + m.captured(2).toLongLong() * 1000;
    if (!fraction.isEmpty())
        ms += fraction.toLongLong() * (fraction.size() == 1 ? 100 : fraction.size() == 2 ? 10 : 1);
    return ms;
}

// A stretch of a timed line's words and when it is sung.
struct Piece {
    qint64 ms = 0;
    QString text;
};

// Reads the file line by line; the first mistake stops it.
class Reader {
public:
    explicit Reader(const QStringList& songLines)
    {
        // Song lines are trimmed here and timed words in timedLine, so blanks around either side
        // never stop a match.
        for (const QString& line : songLines)
            songLines_.append(line.trimmed());
    }

    QList<TimedLine> read(const QString& text)
    {
        const QStringList rows = text.split(QLatin1Char('\n'));
        // No row is read after the first error. row_ counts from 1 for the message.
        for (int i = 0; i < rows.size() && error_.isEmpty(); ++i) {
            row_ = i + 1;
            readRow(rows.at(i).endsWith(QLatin1Char('\r')) ? rows.at(i).chopped(1) : rows.at(i));
        }
        // An error discards every line read before it.
        return error_.isEmpty() ? lines_ : QList<TimedLine>();
    }

    const QString& error() const { return error_; }

private:
    void fail(const QString& problem)
    {
        // Only the first problem is kept, together with its row.
        if (error_.isEmpty())
            error_ = QStringLiteral("строка %1: %2").arg(row_).arg(problem);
    }

    void readRow(const QString& row)
    {
        if (row.trimmed().isEmpty())
            return;
        if (!row.startsWith(QLatin1Char('[')))
            return fail(QStringLiteral("строка должна начинаться с метки в квадратных скобках"));
        const qsizetype close = row.indexOf(QLatin1Char(']'));
        if (close < 0)
            return fail(QStringLiteral("метка не закрыта: нет «]»"));
        // The stamp is only the text between '[' and the first ']'.
        const qint64 ms = parseTime(row.mid(1, close - 1));
        if (ms < 0)
            return;  // a title, an author or another tag of no use here
        // lastMs_ also holds the latest syllable mark, so a line may not start before the previous
        // line's last syllable.
        if (ms < lastMs_)
            return fail(QStringLiteral("время строки идет раньше предыдущих меток"));
        lastMs_ = ms;
        const QList<Piece> pieces = split(row.mid(close + 1), ms);
        // split reports its own failures through fail, so a line is kept only while no error
        // exists.
        if (error_.isEmpty())
            lines_.append(timedLine(ms, pieces));
    }

    // The words behind the line's time, cut at every <mm:ss.xx> mark.
    QList<Piece> split(const QString& words, qint64 lineMs)
    {
        // The first piece collects any words before the first mark and is timed at the line's own
        // stamp.
        QList<Piece> pieces{{lineMs, {}}};
        qsizetype at = 0;
        for (;;) {
            const qsizetype open = words.indexOf(QLatin1Char('<'), at);
            // The text up to the next '<', or all the rest when there is none, goes to the current
            // piece.
            pieces.last().text += words.mid(at, open < 0 ? -1 : open - at);
            if (open < 0)
                return pieces;
            const qsizetype close = words.indexOf(QLatin1Char('>'), open);
            if (close < 0) {
                fail(QStringLiteral("метка слога не закрыта: нет «>»"));
                return {};
            }
            const qint64 ms = parseTime(words.mid(open + 1, close - open - 1));
            if (ms < 0) {
                fail(QStringLiteral("«%1» — не время вида <мм:сс.сс>").arg(words.mid(open, close - open + 1)));
                return {};
            }
            // The first mark may stand at the line's own time; every other
            // one comes strictly later than the one before.
            if (ms < lastMs_ || (pieces.size() > 1 && ms == lastMs_)) {
                fail(QStringLiteral("метки слогов идут не по порядку"));
                return {};
            }
            // Each mark opens a new, empty piece for the text after it. For example,
            // "[00:10]<00:10>La <00:11>la" gives "" at 10000, "La " at 10000 and "la" at 11000.
            lastMs_ = ms;
            pieces.append(Piece{ms, {}});
            at = close + 1;
        }
    }

    TimedLine timedLine(qint64 ms, const QList<Piece>& pieces) const
    {
        QString words;
        for (const Piece& piece : pieces)
            words += piece.text;
        const QString sung = words.trimmed();
        // Words that are blank, or that match no song line, give line -1. Such a row still counts
        // as a timed line but carries no syllables.
        TimedLine line{ms, sung.isEmpty() ? -1 : int(songLines_.indexOf(sung)), {}};
        if (line.line < 0)
            return line;
        // Characters count in the line as the song spells it, without the
        // blanks around it.
        qsizetype lead = 0;
        // sung is not empty here, so words holds a non-space character and this loop stops inside
        // the string.
        while (words.at(lead).isSpace())
            ++lead;
        const int length = int(sung.size());
        qsizetype at = 0;
        for (const Piece& piece : pieces) {
            // Piece offsets are shifted by the leading blanks and clamped to the trimmed line. For
            // words " La la" with pieces " La " and "la", lead is 1, the first syllable covers 0 …
            // 3 and the second covers 3 … 5.
            const int begin = int(std::clamp<qsizetype>(at - lead, 0, length));
            at += piece.text.size();
            const int end = int(std::clamp<qsizetype>(at - lead, 0, length));
            // A piece that adds no characters of the line, such as the empty piece before a first
            // mark, makes no syllable.
            if (end > begin)
                line.syllables.append({piece.ms, begin, end});
        }
        return line;
    }

    QStringList songLines_;
    QList<TimedLine> lines_;
    qint64 lastMs_ = 0;
    int row_ = 0;
    QString error_;
};

}  // namespace

// changes_ holds every line start and each syllable's growth steps, sorted with duplicates
// removed, so nextChange can use a binary search.
SongTimings::SongTimings(QList<TimedLine> lines) : lines_(std::move(lines))
{
    for (int t = 0; t < lines_.size(); ++t) {
        changes_.append(lines_.at(t).startMs);
        for (int s = 0; s < lines_.at(t).syllables.size(); ++s)
            changes_.append(markSteps(t, s));
    }
    std::sort(changes_.begin(), changes_.end());
    changes_.erase(std::unique(changes_.begin(), changes_.end()), changes_.end());
}

SongTimings SongTimings::parse(const QByteArray& bytes, const QStringList& songLines, QString* problem)
{
    // Every return writes *problem: a reason on failure, empty on success. The pointer must
    // therefore not be null.
    if (bytes.trimmed().isEmpty()) {
        *problem = QStringLiteral("пуст");
        return {};
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError()) {
        *problem = QStringLiteral("записан не в кодировке UTF-8");
        return {};
    }
    Reader reader(songLines);
    QList<TimedLine> lines = reader.read(text);
    if (!reader.error().isEmpty()) {
        *problem = reader.error();
        return {};
    }
    // Timings that match no song line are rejected, because nothing could ever be lit.
    if (std::none_of(lines.cbegin(), lines.cend(), [](const TimedLine& line) { return line.line >= 0; })) {
        *problem = QStringLiteral("ни одна его строка не совпадает со словами песни");
        return {};
    }
    problem->clear();
    return SongTimings(std::move(lines));
}

SongTimings SongTimings::read(const QString& path, const QStringList& songLines, QString* problem)
{
    // Each failure joins the path and its reason into one message and returns empty timings.
    auto fail = [&](const QString& what) {
        *problem = QStringLiteral("слова песни не подсвечиваются: файл «%1» %2").arg(path, what);
        return SongTimings();
    };
    const QFileInfo info(path);
    if (!info.exists())
        return fail(QStringLiteral("не найден"));
    // Read no more than the limit, also from a file that grows or lies about its size.
    const QString tooBig = QStringLiteral("больше %1 КБ").arg(kMaxFileBytes / 1024);
    // The size is checked before opening. The capped read below checks again in case the file
    // differs from what info reported.
    if (info.size() > kMaxFileBytes)
        return fail(tooBig);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("не читается"));
    // Reading one byte past the limit tells a file of exactly kMaxFileBytes from a longer one.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes)
        return fail(tooBig);
    QString detail;
    SongTimings timings = parse(bytes, songLines, &detail);
    if (!detail.isEmpty())
        return fail(detail);
    problem->clear();
    return timings;
}

qint64 SongTimings::syllableEnd(int timedLine, int syllable) const
{
    const QList<Syllable>& syllables = lines_.at(timedLine).syllables;
    if (syllable + 1 < syllables.size())
        return syllables.at(syllable + 1).startMs;
    // A syllable lasts until the next syllable of its line, or else until the next timed line
    // starts. Only the very last syllable gets -1.
    return timedLine + 1 < lines_.size() ? lines_.at(timedLine + 1).startMs : -1;
}

QList<qint64> SongTimings::markSteps(int timedLine, int syllable) const
{
    const qint64 start = lines_.at(timedLine).syllables.at(syllable).startMs;
    const qint64 end = syllableEnd(timedLine, syllable);
    if (end < 0)
        return {start};  // the last syllable of all: no length to grow over
    QList<qint64> steps;
    for (int k = 0; k < kMarkSteps; ++k)
        steps.append(start + (end - start) * k / kMarkSteps);
    return steps;
}

SungPlace SongTimings::at(qint64 ms) const
{
    // This finds the last timed line that starts at or before ms. Before the first line, the
    // default place is returned.
    const auto after = std::upper_bound(lines_.cbegin(), lines_.cend(), ms,
                                        [](qint64 t, const TimedLine& line) { return t < line.startMs; });
    if (after == lines_.cbegin())
        return {};
    const int t = int(after - lines_.cbegin()) - 1;
    const TimedLine& line = lines_.at(t);
    SungPlace place;
    place.line = line.line;
    // A row without a song line reports only its line of -1.
    if (line.line < 0)
        return place;
    const auto next = std::upper_bound(line.syllables.cbegin(), line.syllables.cend(), ms,
                                       [](qint64 t, const Syllable& s) { return t < s.startMs; });
    if (next == line.syllables.cbegin())
        return place;  // the line has begun, its first syllable not yet
    const int s = int(next - line.syllables.cbegin()) - 1;
    const Syllable& syllable = line.syllables.at(s);
    // Everything up to the current syllable counts as sung, and currentBegin … currentEnd is the
    // part growing now.
    place.sungEnd = syllable.end;
    place.currentBegin = syllable.begin;
    place.currentEnd = syllable.end;
    const QList<qint64> steps = markSteps(t, s);
    // markStep counts the steps after the first that ms has reached, so it runs from 0 to
    // kMarkSteps − 1. With steps 1000, 1100, 1200, 1300 and ms 1150 it is 1. The last syllable has
    // one step, so its markStep stays 0.
    place.markStep = int(std::count_if(steps.cbegin() + 1, steps.cend(), [ms](qint64 step) { return step <= ms; }));
    return place;
}

qint64 SongTimings::nextChange(qint64 ms) const
{
    // This returns the first change strictly after ms, or -1 once none is left. On -1,
    // SingAlong::follow starts no timer.
    const auto next = std::upper_bound(changes_.cbegin(), changes_.cend(), ms);
    return next == changes_.cend() ? -1 : *next;
}

}  // namespace singalong
