#include "task/SingAlong.h"

#include "assets/AssetPaths.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/sound/MediaControl.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cstdio>

using namespace singalong;

namespace {

// However far off the next change is, the position is read again after this
// long: a player that stalls or skips says nothing of it.
constexpr int kLongestWaitMs = 1000;
// A player whose clock lags behind the timer is asked again this soon.
constexpr int kShortestWaitMs = 4;

toolkit::SungText sungText(const SungPlace& place)
{
    return {place.sungEnd, place.currentBegin, place.currentEnd, qreal(place.markStep + 1) / kMarkSteps};
}

}  // namespace

// A warm golden halo that lies under a frame and shines around its edge and
// through its pale background. It takes no clicks: the cells stay the child's.
class FrameGlow : public QWidget {
public:
    explicit FrameGlow(QWidget* parent) : QWidget(parent)
    {
        setObjectName(kFrameGlowName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    void around(QWidget* frame)
    {
        if (frame_ != frame) {
            if (frame_)
                frame_->removeEventFilter(this);
            frame_ = frame;
            if (frame)
                frame->installEventFilter(this);
        }
        place();
    }

protected:
    // The frame moves and grows with its window (full screen, F11): the
    // glow goes with it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == frame_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            place();
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Rings from faint outside to strong inside make the glow soft.
        for (int ring = 0; ring < kReach; ++ring) {
            const int inset = ring;
            painter.setBrush(QColor(255, 190, 40, 40 + 40 * ring));
            painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kRadius + kReach - ring,
                                    kRadius + kReach - ring);
        }
    }

private:
    void place()
    {
        if (!frame_) {
            hide();
            return;
        }
        const QRect around = frame_->geometry().adjusted(-kReach, -kReach, kReach, kReach);
        if (frame_->parentWidget() != parentWidget())
            setParent(frame_->parentWidget());
        if (isVisible() && around == geometry())
            return;
        setGeometry(around);
        stackUnder(frame_);
        show();
    }

    QPointer<QWidget> frame_;
    static constexpr int kReach = 4;  // the gap between two frames is seven pixels
    static constexpr int kRadius = 6;
};

SingAlong::SingAlong(toolkit::MediaControl* player, Places places)
    : QObject(player),
      player_(player),
      places_(std::move(places))
{
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, &SingAlong::follow);
    connect(player_, &toolkit::MediaControl::playbackChanged, this, &SingAlong::follow);
}

void SingAlong::load(const QString& songPath, const QStringList& songLines)
{
    // Beside the song that really plays, so that a song replaced in the
    // user's folder is never lit by the timings of the one it replaces.
    const QFileInfo song(assets::locate(songPath));
    QString problem;
    timings_
        = SongTimings::read(song.dir().filePath(song.completeBaseName() + QStringLiteral(".lrc")), songLines, &problem);
    report(problem);
    follow();
}

void SingAlong::follow()
{
    wake_.stop();
    const qint64 now = player_->position();
    show(timings_.at(now));
    const qint64 next = timings_.nextChange(now);
    if (!player_->isPlaying() || next < 0)
        return;
    wake_.start(int(std::clamp<qint64>(next - now, kShortestWaitMs, kLongestWaitMs)));
}

void SingAlong::show(const SungPlace& place)
{
    toolkit::TextBox* box = place.isLit() ? places_.box(place.line) : nullptr;
    if (litBox_ && litBox_ != box)
        litBox_->setSung({});
    if (box)
        box->setSung(sungText(place));
    litBox_ = box;

    QWidget* frame = place.isLit() ? places_.frame(place.line) : nullptr;
    if (!glow_ && frame)
        glow_ = new FrameGlow(frame->parentWidget());
    if (glow_)
        glow_->around(frame);
}

void SingAlong::report(const QString& problem)
{
    if (problem.isEmpty() || problem == reportedProblem_)
        return;
    reportedProblem_ = problem;
    std::fprintf(stderr, "%s\n", (QStringLiteral("Зернита: ") + problem).toLocal8Bit().constData());
    std::fflush(stderr);
}
