#pragma once

#include "toolkit/speech/SpeechProtocol.h"
#include "toolkit/speech/UnixStream.h"
#include "toolkit/speech/Voice.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>

namespace toolkit {

// The system's speech service, Speech Dispatcher, spoken to in its own text
// protocol over its socket on the interface thread. Nothing in it ever
// waits: a connection, a reply, a service being started or one that hangs
// only delays the words, never a drag, a key, a repaint or the end of the
// program. The game speaks with whatever Russian voice the family has,
// without asking the service for every voice of every language first.
class SystemSpeech : public QObject, public Speaker {
    Q_OBJECT
public:
    // A teacher's choice of voice; empty fields keep the service's own.
    struct Choice {
        QString module;
        QString voice;
        std::optional<int> rate;  // -100 (slowest) to 100

        // As the settings files give it; a name or a rate out of bounds is
        // passed over for the next file's, and at last the service's own.
        static Choice fromSettings();
    };

    explicit SystemSpeech(Choice choice = {}, QObject* parent = nullptr);

    // Finds the service, starting it when it is installed but not running,
    // and keeps looking for one that comes later.
    void start();
    bool isReady() const { return state_ == State::Ready; }

    void say(const QString& text) override;
    void stop() override;

    // How often a service that was not there is looked for again.
    static constexpr int kLookAgainMs = 2000;

signals:
    // The service takes words from now on.
    void ready();
    // It went away; a new one is looked for.
    void lost();
    // Why the game cannot speak yet, once per reason, in Russian.
    void unavailable(const QString& reason);

private:
    enum class State { Idle, Connecting, Starting, Greeting, Ready };
    struct Step {
        QByteArray bytes;
        std::function<void(const speech::Reply&)> answered;
        bool isSpeech = false;
    };

    void connectToService();
    void connectionFailed();
    void startService();
    void greet();
    void chooseModule(const speech::Reply& modules);
    void checkRussian(const speech::Reply& voices);
    void becomeReady();
    void send(Step step);
    void sendFirst(std::initializer_list<Step> steps);
    void sendNext();
    void readReplies(const QByteArray& bytes);
    void disconnected();
    void giveReason(const QString& reason);
    void lookAgainLater();

    Choice choice_;
    speech::Address address_;
    State state_ = State::Idle;
    UnixStream stream_;
    speech::ReplyReader replies_;
    std::deque<Step> waiting_;
    std::function<void(const speech::Reply&)> inFlight_;
    bool awaiting_ = false;
    bool startTried_ = false;
    QDeadlineTimer startedAt_;
    QString defaultModule_;
    QTimer lookAgain_;
    QString lastReason_;
};

// Connects voice to the system's speech service and to the accessibility
// bus's word on a screen reader. A service that is missing or fails leaves
// the game silent with one line on standard error until one appears.
void connectToSystemSpeech(Voice& voice, SystemSpeech::Choice choice = {});

}  // namespace toolkit
