#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// Speech Dispatcher's text protocol, as the game speaks it: where the
// service listens, how a command and a text are written, and how its
// replies are read. Nothing here waits or opens anything, so the client
// that uses it never holds up the game.
namespace toolkit::speech {

// Where the service listens: SPEECHD_ADDRESS, else the socket in the
// user's runtime folder that the service makes when it is started for the
// user. Only a service at that usual place may be started by the game.
struct Address {
    QString socketPath;
    bool isUsual = false;
    QString problem;  // why the address cannot be used, in Russian
};
Address serviceAddress(const QProcessEnvironment& environment);

// A command line, ended as the service expects.
QByteArray command(const QString& line);
// The body of SPEAK: one text, its lines ended CR LF, a line that starts
// with a dot given a second one, and the lone dot that ends the text.
QByteArray speakBody(const QString& text);

struct Reply {
    int code = 0;
    QList<QByteArray> lines;  // the text of every line, the final one last
    bool isOk() const { return code >= 200 && code < 300; }
};

// The replies in the bytes as they arrive, in any pieces. A service that
// sends a line or a reply larger than any real one is broken: the reader
// says so instead of growing without end.
class ReplyReader {
public:
    static constexpr qsizetype kMaxLine = 4096;
    static constexpr qsizetype kMaxLines = 100000;

    void feed(QByteArrayView bytes);
    std::optional<Reply> next();
    bool isBroken() const { return broken_; }

private:
    void takeLine(QByteArrayView line);

    QByteArray partial_;
    Reply building_;
    QList<Reply> complete_;
    bool broken_ = false;
};

// A voice of LIST SYNTHESIS_VOICES: "name TAB language TAB variant".
struct SynthesisVoice {
    QString name;
    QString language;
};
QList<SynthesisVoice> synthesisVoices(const Reply& reply);
bool speaksRussian(const SynthesisVoice& voice);

// The output module the game speaks with: the most natural Russian one
// installed, or none to keep the service's own choice.
std::optional<QString> preferredModule(const QStringList& modules);

}  // namespace toolkit::speech
