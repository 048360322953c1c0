/*
 * Pure helpers for the speech service's line protocol: finding its socket from an environment,
 * framing a command or a SPEAK body, and rebuilding replies from bytes that arrive in any pieces.
 * ReplyReader keeps a partial line between feed calls, adds each complete line to the reply being
 * built, and queues finished replies for next. An overlong line, a malformed one, a code change
 * within a reply or too many lines sets a broken flag that stops all further reading. The
 * remaining functions read a finished reply that lists voices or modules.
 */
#include "toolkit/speech/SpeechProtocol.h"

#include <QDir>

namespace toolkit::speech {
namespace {

const QString kUnix = QStringLiteral("unix_socket");

QString runtimeFolder(const QProcessEnvironment& environment)
{
    // As the service's own library: the runtime folder, else the cache.
    for (const QString& name : {QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("XDG_CACHE_HOME")}) {
        const QString folder = environment.value(name);
        if (!folder.isEmpty())
            return folder;
    }
    // With neither variable set, HOME from the given environment is used, and the process's own
    // home only when HOME is absent from it.
    return environment.value(QStringLiteral("HOME"), QDir::homePath()) + QStringLiteral("/.cache");
}

QString usualSocket(const QProcessEnvironment& environment)
{
    return runtimeFolder(environment) + QStringLiteral("/speech-dispatcher/speechd.sock");
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

Address serviceAddress(const QProcessEnvironment& environment)
{
    const QString usual = usualSocket(environment);
    const QString given = environment.value(QStringLiteral("SPEECHD_ADDRESS")).trimmed();
    // Both unset and the bare method word mean the usual socket, e.g.
    // <XDG_RUNTIME_DIR>/speech-dispatcher/speechd.sock.
    if (given.isEmpty() || given == kUnix)
        return {usual, true, {}};
    if (given.startsWith(kUnix + QLatin1Char(':'))) {
        const QString path = given.mid(kUnix.size() + 1);
        if (path.isEmpty())
            return {usual, true, {}};
        // Usual only when the given path equals the computed one, so an explicit path to the same
        // socket may still be started by the game.
        return {path, path == usual, {}};
    }
    // Any other method, such as inet_socket:…, gives no path and only the problem.
    return {{}, false, QStringLiteral("адрес службы речи %1 не поддерживается (только unix_socket)").arg(given)};
}

QByteArray command(const QString& line)
{
    QByteArray bytes = line.toUtf8();
    // A line break inside a command would start another one.
    bytes.replace('\r', ' ').replace('\n', ' ');
    return bytes + "\r\n";
}

QByteArray speakBody(const QString& text)
{
    QByteArray body;
    // Line ends are normalized first so CR LF, lone CR and LF each end one line; a text ending in
    // a line break yields a final empty line.
    const QList<QByteArray> lines = text.toUtf8().replace("\r\n", "\n").replace('\r', '\n').split('\n');
    for (const QByteArray& line : lines) {
        // A line ".x" goes out as "..x", so only the closing lone dot ends the text.
        if (line.startsWith('.'))
            body += '.';
        body += line + "\r\n";
    }
    return body + ".\r\n";
}

void ReplyReader::feed(QByteArrayView bytes)
{
    qsizetype start = 0;
    while (!broken_ && start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const QByteArrayView piece = bytes.sliced(start, (end < 0 ? bytes.size() : end) - start);
        // The limit counts the carried partial line too, so a long line split over many feeds
        // still breaks the reader; the CR is still included here.
        if (partial_.size() + piece.size() > kMaxLine) {
            broken_ = true;
            return;
        }
        partial_ += piece;
        // No line break yet: the piece waits in partial_ for the next feed.
        if (end < 0)
            return;
        if (partial_.endsWith('\r'))
            partial_.chop(1);
        takeLine(partial_);
        partial_.clear();
        start = end + 1;
    }
}

void ReplyReader::takeLine(QByteArrayView line)
{
    // "NNN-text" goes on, "NNN text" ends the reply; all its lines share NNN.
    const bool formed = line.size() >= 4 && isDigit(line[0]) && isDigit(line[1]) && isDigit(line[2])
                        && (line[3] == '-' || line[3] == ' ');
    // E.g. "250-rhvoice" keeps a 250 reply open, and "250 OK" ends it with lines "rhvoice" and
    // "OK".
    const int code = formed ? line.first(3).toInt() : 0;
    // A line that changes the code of an unfinished reply, or one past kMaxLines, breaks the
    // reader just as a malformed line does.
    if (!formed || (!building_.lines.isEmpty() && code != building_.code) || building_.lines.size() >= kMaxLines) {
        broken_ = true;
        return;
    }
    building_.code = code;
    building_.lines.append(line.sliced(4).toByteArray());
    if (line[3] == ' ')
        complete_.append(std::exchange(building_, {}));
}

std::optional<Reply> ReplyReader::next()
{
    if (complete_.isEmpty())
        return std::nullopt;
    return complete_.takeFirst();
}

QList<SynthesisVoice> synthesisVoices(const Reply& reply)
{
    QList<SynthesisVoice> voices;
    // The last line is the status text, so it is skipped; e.g. "Anna\tru\tnone" then "OK VOICE
    // LIST SENT" gives one voice.
    for (qsizetype i = 0; i + 1 < reply.lines.size(); ++i) {
        const QList<QByteArray> fields = reply.lines[i].split('\t');
        if (fields.size() >= 2 && !fields[0].isEmpty())
            voices.append({QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1])});
    }
    return voices;
}

bool speaksRussian(const SynthesisVoice& voice)
{
    // Matches "ru", "ru-RU" and "ru_RU", but not a code that merely begins with "ru" such as
    // "rue".
    return voice.language == QLatin1String("ru") || voice.language.startsWith(QLatin1String("ru-"))
           || voice.language.startsWith(QLatin1String("ru_"));
}

std::optional<QString> preferredModule(const QStringList& modules)
{
    // RHVoice's Russian voices are made for Russian and sound the most
    // natural; without them the service's own default is kept.
    for (const QString& module : modules) {
        if (module.compare(QLatin1String("rhvoice"), Qt::CaseInsensitive) == 0)
            return module;
    }
    return std::nullopt;
}

}  // namespace toolkit::speech
