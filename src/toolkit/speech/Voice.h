#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

namespace toolkit {

// Where the voice's words go: the system's speech service in the game, a
// recorder in tests. A new text stops the one being said.
class Speaker {
public:
    virtual ~Speaker() = default;
    virtual void say(const QString& text) = 0;
    virtual void stop() = 0;
};

// The game speaks to a child who cannot read yet: its questions and praise,
// its instructions, and the caption of a button or picture the pointer or
// the keyboard rests on. F1 says the last thing again; M turns the voice off
// and on, remembered for the player. While a screen reader runs, the game
// keeps quiet and lets the screen reader speak its names.
class Voice : public QObject {
    Q_OBJECT
public:
    // How long the pointer or the focus must stay on a caption before it is
    // said, so that a pointer passing over says nothing.
    static constexpr int kRestMs = 600;

    // The voice is on when the player wants it (the setting) and the command
    // line did not silence it for this run.
    explicit Voice(bool on);
    ~Voice() override;

    // The voice of the running program, or none (then nothing is said).
    static Voice* current();

    // Gives the voice somewhere to speak; until then it only remembers, and
    // the last thing it was given is said as soon as the speaker comes. The
    // speaker outlives the voice or is taken away first.
    void setSpeaker(Speaker* speaker);
    // How to reach a speaker, once: at start when the voice is on, or when
    // the player first turns it on.
    void setConnect(std::function<void()> connect) { connect_ = std::move(connect); }
    void connectSpeaker();
    // Connects once window has been painted for the first time, so that the
    // speech service's start never competes with the first picture.
    void connectSpeakerAfterPainting(QWidget* window);

    void say(const QString& spoken);
    void repeat();
    const QString& lastSaid() const { return lastSaid_; }

    bool isOn() const { return on_; }
    // The player's choice, kept for the next run.
    void setOn(bool on);
    void setScreenReaderRunning(bool running);

    // Says caption() once each time the pointer or the focus comes to rest
    // on widget.
    void speakOnRest(QWidget* widget, std::function<QString()> caption);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool wouldSpeak() const { return on_ && !screenReader_; }
    void restBegins(QWidget* widget);
    void restEnds(QWidget* widget);
    void restCompleted();
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers);

    Speaker* speaker_ = nullptr;
    std::function<void()> connect_;
    QPointer<QWidget> firstWindow_;
    bool on_;
    bool screenReader_ = false;
    QString lastSaid_;
    bool waiting_ = false;  // lastSaid_ is still to be said when the speaker comes
    QHash<const QObject*, std::function<QString()>> captions_;
    QTimer rest_;
    QPointer<QWidget> resting_;
    Voice* previous_;
};

// Says spoken through the running program's voice, if it has one.
void say(const QString& spoken);

}  // namespace toolkit
