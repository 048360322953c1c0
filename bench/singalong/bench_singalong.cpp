// What lighting the words costs while the song plays: the processor time of
// the whole game (every thread, the sound system's included) over one minute
// of playback in the song stage, once with the sing-along timings beside the
// song and once with them removed, and how often the text boxes and the
// frames were repainted. The song starts again whenever it ends, so the
// minute is all playing.
//
//   eval "$(scripts/sound-server.sh start)"; build/bin/bench_singalong [seconds]
#include "task/TaskWindow.h"

#include "task/SingAlong.h"
#include "toolkit/MediaControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHash>
#include <QTemporaryDir>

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

void playFor(const char* title, const QString& tree, int seconds)
{
    TaskGame game(tree);
    ScriptedAnswers answers;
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

    PaintCounter paints;
    qApp->installEventFilter(&paints);
    QObject::connect(sound, &toolkit::MediaControl::playbackChanged, sound, [sound] {
        if (!sound->isPlaying() && sound->position() == 0)
            sound->setCommand(QStringLiteral("play"));  // the song ended: once more
    });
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
    return 0;
}
