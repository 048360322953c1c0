#pragma once

#include "toolkit/Voice.h"

#include <QObject>
#include <QThread>

namespace toolkit {

class SpeechWorker;

// The system's speech service: Qt's text to speech over Speech Dispatcher,
// which speaks with whatever Russian voice the family has installed. It is
// reached on a thread of its own, so that neither connecting (which may
// start the service) nor speaking ever holds up a drag, a key or a repaint.
// It also watches whether a screen reader runs (the accessibility bus's
// ScreenReaderEnabled).
class SystemSpeech : public QObject, public Speaker {
    Q_OBJECT
public:
    SystemSpeech();
    ~SystemSpeech() override;

    void say(const QString& text) override;
    void stop() override;

signals:
    void ready();
    void unavailable(const QString& reason);
    void screenReaderChanged(bool running);

private:
    QThread thread_;
    SpeechWorker* worker_;
};

// Connects voice to the system's speech service. A service that is not
// installed or does not answer within a second leaves the game silent, with
// one line on standard error.
void connectToSystemSpeech(Voice& voice);

}  // namespace toolkit
