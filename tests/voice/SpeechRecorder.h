#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class SlowRelay;

// A real Speech Dispatcher of the test's own: its own configuration and
// socket, with the output modules a desktop has (espeak-ng and its
// thousands of voices) beside one that writes down what it is asked to say
// instead of sounding it, one line a text, behind the moment it arrived (ns
// since the epoch). Russian goes to the writing module, or, asked for, to
// espeak-ng and the sound server of the environment. A program finds it
// through SPEECHD_ADDRESS = address().
class SpeechRecorder {
public:
    struct Options {
        // Russian spoken aloud by espeak-ng instead of written down.
        bool russianAloud = false;
        // The service answers a connection only this long after it came, as
        // a service does that is still starting on a slow machine.
        int answerAfterMs = 0;
        // Where it listens; by default in its own folder.
        QString socketPath;
    };
    static Options aloud() { return {true, 0, {}}; }
    static Options answeringAfter(int ms) { return {false, ms, {}}; }
    static Options listeningAt(const QString& socketPath) { return {false, 0, socketPath}; }

    struct Utterance {
        qint64 receivedNs = 0;
        QString text;
    };

    SpeechRecorder() : SpeechRecorder(Options{}) {}
    explicit SpeechRecorder(const Options& options);
    ~SpeechRecorder();
    SpeechRecorder(const SpeechRecorder&) = delete;
    SpeechRecorder& operator=(const SpeechRecorder&) = delete;

    // Empty when the service did not start; problem() then says why.
    QString address() const { return address_; }
    const QString& problem() const { return problem_; }

    QList<Utterance> said() const;
    // The rate of each text said, as the recording module was given it.
    QStringList rates() const;
    // All that was said, one text a line.
    QString transcript() const;
    // Waits until what was said so far satisfies heard.
    [[nodiscard]] bool waitFor(const std::function<bool(const QString& transcript)>& heard, int timeoutMs = 15000);

    // Ends the service at once, as a crash would.
    void kill();

private:
    QTemporaryDir dir_;
    QProcess server_;
    std::unique_ptr<SlowRelay> relay_;
    QString address_;
    QString problem_;
};
