#include "toolkit/speech/Voice.h"

#include "game/Phrases.h"
#include "toolkit/settings/Settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace toolkit {
namespace {

Voice* g_current = nullptr;

// A key travels from the focus widget (or the active window, when nothing
// has the focus) up through its parents; the voice takes it once, first.
bool isFirstReceiver(const QObject* watched)
{
    const QWidget* first = QApplication::focusWidget();
    if (!first)
        first = QApplication::activeWindow();
    return watched == first;
}

// The focus the player moved with the keys; not the one a window takes
// back as it opens or comes to the front, which would speak unasked, nor a
// click's, whose pointer rests there anyway.
bool isPlayersMove(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason
           || reason == Qt::OtherFocusReason;
}

}  // namespace

Voice::Voice(bool on) : on_(on), previous_(g_current)
{
    g_current = this;
    rest_.setSingleShot(true);
    rest_.setInterval(kRestMs);
    connect(&rest_, &QTimer::timeout, this, &Voice::restCompleted);
    // F1 and M work in every window and over every question box.
    qApp->installEventFilter(this);
}

Voice::~Voice()
{
    g_current = previous_;
}

Voice* Voice::current()
{
    return g_current;
}

void Voice::connectSpeaker()
{
    if (const auto connect = std::exchange(connect_, {}))
        connect();
}

void Voice::connectSpeakerAfterPainting(QWidget* window)
{
    firstWindow_ = window;
}

void Voice::setSpeaker(Speaker* speaker)
{
    speaker_ = speaker;
    if (speaker_ && std::exchange(waiting_, false) && wouldSpeak())
        speaker_->say(lastSaid_);
}

void Voice::say(const QString& spoken)
{
    lastSaid_ = spoken;
    waiting_ = !speaker_;
    if (speaker_ && wouldSpeak())
        speaker_->say(spoken);
}

void Voice::repeat()
{
    if (!lastSaid_.isEmpty())
        say(lastSaid_);
}

void Voice::setOn(bool on)
{
    // A school that locked the voice decides it for every run, M included.
    if (!settings::setFlag(settings::kVoice, on))
        return;
    if (on == on_)
        return;
    if (speaker_ && !on)
        speaker_->stop();
    on_ = on;
    if (on) {
        connectSpeaker();
        say(game::phrases::voiceOn().spoken);
    }
}

void Voice::setScreenReaderRunning(bool running)
{
    if (running && speaker_)
        speaker_->stop();
    screenReader_ = running;
}

void Voice::speakOnRest(QWidget* widget, std::function<QString()> caption)
{
    // The application's events pass the voice already: the widget's come along.
    captions_.insert(widget, std::move(caption));
    connect(widget, &QObject::destroyed, this, [this](QObject* gone) { captions_.remove(gone); });
}

void Voice::restBegins(QWidget* widget)
{
    if (resting_ == widget && rest_.isActive())
        return;
    resting_ = widget;
    rest_.start();
}

void Voice::restEnds(QWidget* widget)
{
    if (resting_ != widget)
        return;
    rest_.stop();
    resting_ = nullptr;
}

void Voice::restCompleted()
{
    if (!resting_)
        return;
    const auto caption = captions_.constFind(resting_.data());
    if (caption != captions_.constEnd())
        say(game::spokenForm((*caption)()));
}

bool Voice::keyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key == Qt::Key_F1) {
        repeat();
        return true;
    }
    if (key == Qt::Key_M) {
        setOn(!on_);
        return true;
    }
    return false;
}

bool Voice::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        // Seen before the window paints; the connection starts after it.
        if (watched == firstWindow_) {
            firstWindow_ = nullptr;
            QTimer::singleShot(0, this, &Voice::connectSpeaker);
        }
        break;
    case QEvent::KeyPress:
        if (isFirstReceiver(watched))
            return keyPressed(static_cast<QKeyEvent*>(event)->key(), static_cast<QKeyEvent*>(event)->modifiers());
        break;
    case QEvent::Enter:
        if (captions_.contains(watched))
            restBegins(static_cast<QWidget*>(watched));
        break;
    case QEvent::FocusIn:
        if (captions_.contains(watched) && isPlayersMove(static_cast<QFocusEvent*>(event)->reason()))
            restBegins(static_cast<QWidget*>(watched));
        break;
    case QEvent::Leave:
    case QEvent::FocusOut:
    case QEvent::Hide:
        if (captions_.contains(watched))
            restEnds(static_cast<QWidget*>(watched));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void say(const QString& spoken)
{
    if (Voice* voice = Voice::current())
        voice->say(spoken);
}

}  // namespace toolkit
