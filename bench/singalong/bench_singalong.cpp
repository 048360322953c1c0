// What lighting the words costs while the song plays: the processor time of
// the whole game (every thread, the sound system's included) over one minute
// of playback in the song stage, once with the sing-along timings beside the
// song and once with them removed, and how often the text boxes and the
// frames were repainted. The song starts again whenever it ends, so the
// minute is all playing. Then how far the lit syllable lags behind the
// playback: for every change of what is lit, the playback position at which
// the words first show it, less the moment it is due (sampled every
// millisecond, so at most about a millisecond too long).
//
//   eval "$(scripts/sound-server.sh start)"; build/bin/bench_singalong [seconds]
#include "task/TaskWindow.h"

#include "task/SingAlong.h"
#include "task/SongTimings.h"
#include "toolkit/sound/MediaControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

using namespace commics;

namespace {

double processSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Counts the paint events of the song stage's widgets, by kind.
class PaintCounter : public QObject {
public:
    QHash<QString, int> counts;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[kindOf(object)];
        return false;
    }

private:
    static QString kindOf(QObject* object)
    {
        if (qobject_cast<toolkit::TextBox*>(object))
            return QStringLiteral("text boxes");
        if (object->objectName() == kFrameGlowName)
            return QStringLiteral("frame glow");
        if (qobject_cast<QGroupBox*>(object))
            return QStringLiteral("frames");
        return QStringLiteral("other widgets");
    }
};

// The song stage of a task window on tree, its song playing, and started
// again whenever it ends.
toolkit::MediaControl* startSong(TaskGame& game, ScriptedAnswers& answers)
{
    game.open();
    reachSongStage(game, answers);
    arrange(game, kCommicsImage, game.state().PictureOrder);
    answers.reply({toolkit::Answer::Yes});
    arrange(game, kHistoriText, game.state().TextOrder);
    auto* sound = qobject_cast<toolkit::MediaControl*>(game.task().control(kWavMMC));
    if (!sound->problem().isEmpty()) {
        std::printf("the song cannot play here: %s\n", qPrintable(sound->problem()));
        std::exit(1);
    }
    QElapsedTimer started;
    started.start();
    while (!sound->isPlaying() && started.elapsed() < 10000)
        QTest::qWait(5);
    QObject::connect(sound, &toolkit::MediaControl::playbackChanged, sound, [sound] {
        if (!sound->isPlaying() && sound->position() == 0)
            sound->setCommand(QStringLiteral("play"));  // the song ended: once more
    });
    return sound;
}

void playFor(const char* title, const QString& tree, int seconds)
{
    TaskGame game(tree);
    ScriptedAnswers answers;
    toolkit::MediaControl* sound = startSong(game, answers);

    PaintCounter paints;
    qApp->installEventFilter(&paints);
    const double cpuStart = processSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(seconds * 1000);
    const double cpu = processSeconds() - cpuStart;
    const double elapsed = double(wall.elapsed()) / 1000;
    qApp->removeEventFilter(&paints);

    std::printf("%s\n", title);
    std::printf("  processor time %7.3f s over %5.1f s of playback: %5.2f %% of one core\n", cpu, elapsed,
                100 * cpu / elapsed);
    for (const QString& kind : {QStringLiteral("text boxes"), QStringLiteral("frame glow"), QStringLiteral("frames"),
                                QStringLiteral("other widgets")})
        std::printf("  repaints of %-14s %6d\n", qPrintable(kind), paints.counts.value(kind));
    sound->setCommand(QStringLiteral("stop"));
}

toolkit::SungText litFor(const singalong::SungPlace& place)
{
    return {place.sungEnd, place.currentBegin, place.currentEnd, qreal(place.markStep + 1) / singalong::kMarkSteps};
}

void measureLag(const QString& tree, int seconds)
{
    QString problem;
    const singalong::SongTimings timings
        = singalong::SongTimings::read(tree + QStringLiteral("/ideaimg/3405m.lrc"),
                                       readSongLines(QStringLiteral(":/builtin/song_lines.txt")), &problem);
    if (timings.isEmpty()) {
        std::printf("no timings: %s\n", qPrintable(problem));
        std::exit(1);
    }
    QList<qint64> changes;
    for (qint64 ms = 0; ms >= 0; ms = timings.nextChange(ms))
        changes << ms;

    TaskGame game(tree);
    ScriptedAnswers answers;
    toolkit::MediaControl* sound = startSong(game, answers);
    auto shown = [&game](const singalong::SungPlace& due) {
        for (int cell = 0; cell < kStories; ++cell) {
            const toolkit::SungText lit = game.line(cell)->sung();
            const bool dueHere = due.isLit() && game.state().TextOrder[cell] == due.line;
            if (dueHere ? lit != litFor(due) : !lit.isEmpty())
                return false;
        }
        return true;
    };

    QList<qint64> lags;
    qint64 measured = -1;  // the last change whose lag is counted
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < seconds * 1000) {
        QTest::qWait(1);
        const qint64 at = sound->position();
        const qint64 change = *std::prev(std::upper_bound(changes.cbegin(), changes.cend(), at));
        if (change != measured && sound->isPlaying() && shown(timings.at(at))) {
            lags << at - change;
            measured = change;
        }
    }
    sound->setCommand(QStringLiteral("stop"));
    std::sort(lags.begin(), lags.end());
    std::printf("lag of the lit words behind the playback over %d s\n", seconds);
    if (lags.isEmpty()) {
        std::printf("  no change of the words was seen\n");
        return;
    }
    qint64 sum = 0;
    for (qint64 lag : lags)
        sum += lag;
    std::printf("  %lld changes: median %lld ms, mean %.1f ms, 90th percentile %lld ms, longest %lld ms\n",
                static_cast<long long>(lags.size()), static_cast<long long>(lags.at(lags.size() / 2)),
                double(sum) / double(lags.size()), static_cast<long long>(lags.at(lags.size() * 9 / 10)),
                static_cast<long long>(lags.last()));
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;

    QTemporaryDir lit, dark;
    copyAssetTree(lit.path());
    copyAssetTree(dark.path());
    QFile::remove(dark.filePath(QStringLiteral("ideaimg/3405m.lrc")));

    std::printf("one song stage playing for %d s, repainted offscreen\n", seconds);
    playFor("with the words lit (timings beside the song)", lit.path(), seconds);
    TaskGame::settle();
    playFor("without highlighting (timings removed)", dark.path(), seconds);
    TaskGame::settle();
    measureLag(lit.path(), seconds);
    return 0;
}
