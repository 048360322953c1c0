// How long the song task window keeps the player waiting, on the real asset
// tree beside the program: its load (layout, ten story pictures, the first
// deal), one success step of the cup stage with the next deal, one picture
// exchange of the song stage (drop, reload of the source, check), and the time
// from Yes to the song playing. Wall time is what the player waits; the
// thread's processor time leaves out the waits for other programs.
//
// For the song, run it with a sound server (scripts/sound-server.sh).

#include "support/Figures.h"

#include "app/Windows.h"
#include "task/CommicsDesign.h"
#include "task/CommicsForm.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/cells/DragDrop.h"
#include "toolkit/forms/MessageBox.h"
#include "toolkit/forms/WindowNames.h"
#include "toolkit/sound/MediaControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>

#include <cstdio>
#include <functional>

using namespace commics;

namespace {

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A left press on from, let go over to, the way the window sees a drag.
void drag(toolkit::Cell* from, toolkit::Cell* to)
{
    toolkit::DragArray::setReleaseScript([to](toolkit::Cell*) { return to; });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), from->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(from, &press);
}

class Bench {
public:
    Bench()
    {
        defineWindows(forms_);
        forms_.setOnLastUnloaded([] {});
        toolkit::setAnswerScript([this](const toolkit::Question&) {
            answeredAt_.start();
            return answer_;
        });
    }

    CommicsForm& task() { return forms_.get<CommicsForm>(windows::kCommics); }

    void leave()
    {
        task().unload();
        forms_.named(windows::kOneForm).unload();
        settle();
    }

    void loads(Samples& samples)
    {
        for (int run = 0; run < 40; ++run) {
            measure(samples, [&] { task().load(); });
            leave();
        }
    }

    // Each puzzle is first solved and answered No, so that only the step
    // after Yes is timed.
    void successSteps(Samples& samples)
    {
        for (int visit = 0; visit < 5; ++visit) {
            task().load();
            for (int puzzle = 1; puzzle <= 9; ++puzzle) {
                answer_ = toolkit::Answer::No;
                task().button(kAutoButton)->click();
                answer_ = toolkit::Answer::Yes;
                measure(samples, [&] { task().LoadMasage(); });
            }
            leave();
        }
    }

    void pictureExchanges(Samples& samples)
    {
        answer_ = toolkit::Answer::No;
        for (int visit = 0; visit < 4; ++visit) {
            task().load();
            for (int move = 0; move < 30; ++move) {
                toolkit::ImageCell* from = task().image(kCommicsImage, move % kStories);
                toolkit::ImageCell* to = task().image(kCommicsImage, (move * 7 + 3) % kStories);
                measure(samples, [&] { drag(from, to); });
            }
            leave();
        }
    }

    // Puts every picture and line in its place, the last drag bringing the
    // praise; the answer Yes starts the song.
    void songStarts(Samples& samples)
    {
        for (int visit = 0; visit < 5; ++visit) {
            task().load();
            answer_ = toolkit::Answer::No;
            arrange(kCommicsImage, [&](int i) { return task().state().PictureOrder[i]; });
            answer_ = toolkit::Answer::Yes;
            arrange(kHistoriText, [&](int i) { return task().state().TextOrder[i]; });
            auto* sound = static_cast<toolkit::MediaControl*>(task().control(kWavMMC));
            if (!sound->problem().isEmpty()) {
                std::printf("the song cannot play here: %s\n", qPrintable(sound->problem()));
                leave();
                return;
            }
            const double cpuStart = threadMicros();
            QElapsedTimer limit;
            limit.start();
            while (!(sound->isPlaying() && sound->position() > 0) && limit.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            samples.wall.push_back(double(answeredAt_.nsecsElapsed()) / 1e3);
            samples.cpu.push_back(threadMicros() - cpuStart);
            leave();
        }
    }

private:
    void arrange(const QString& cells, const std::function<int(int)>& orderAt)
    {
        for (int i = 0; i < kStories; ++i) {
            int j = i;
            while (orderAt(j) != i)
                ++j;
            if (j != i)
                drag(cell(cells, j), cell(cells, i));
        }
    }

    toolkit::Cell* cell(const QString& name, int index)
    {
        return qobject_cast<toolkit::Cell*>(task().control(name, index));
    }

    toolkit::FormSet forms_;
    toolkit::Answer answer_ = toolkit::Answer::No;
    QElapsedTimer answeredAt_;
};

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench bench;

    Samples loads, steps, exchanges, songs;
    bench.loads(loads);
    report("Loading the task window", loads);
    bench.successSteps(steps);
    report("Success step with the next deal", steps);
    bench.pictureExchanges(exchanges);
    report("Exchanging two story pictures", exchanges);
    bench.songStarts(songs);
    report("From Yes to the song playing", songs);
    return 0;
}
