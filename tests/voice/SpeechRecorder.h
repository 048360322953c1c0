#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// A real Speech Dispatcher of the test's own: its own configuration and
// socket, and one output module that writes down what it is asked to say
// instead of sounding it, one line a text, behind the moment it arrived (ns
// since the epoch). A program finds it through SPEECHD_ADDRESS = address().
class SpeechRecorder {
public:
    struct Utterance {
        qint64 receivedNs = 0;
        QString text;
    };

    SpeechRecorder();
    ~SpeechRecorder();
    SpeechRecorder(const SpeechRecorder&) = delete;
    SpeechRecorder& operator=(const SpeechRecorder&) = delete;

    // Empty when the service did not start; problem() then says why.
    QString address() const { return address_; }
    const QString& problem() const { return problem_; }

    QList<Utterance> said() const;
    // All that was said, one text a line.
    QString transcript() const;
    // Waits until what was said so far satisfies heard.
    [[nodiscard]] bool waitFor(const std::function<bool(const QString& transcript)>& heard, int timeoutMs = 15000);

private:
    QTemporaryDir dir_;
    QProcess server_;
    QString address_;
    QString problem_;
};
