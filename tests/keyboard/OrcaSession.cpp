#include "keyboard/OrcaSession.h"

#include <QDeadlineTimer>
#include <QFile>

#include <csignal>
#include <ctime>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

OrcaSession::OrcaSession(Desktop& desktop) : desktop_(desktop) {}

OrcaSession::~OrcaSession()
{
    // The game, Orca, the speech service and the window manager, by the ids
    // the session wrote down: a test that stopped early leaves none behind.
    for (const QByteArray& line : readAll(dir_.filePath(QStringLiteral("pids"))).split('\n')) {
        bool ok = false;
        const int pid = line.trimmed().toInt(&ok);
        if (ok && pid > 1)
            ::kill(pid, SIGTERM);
    }
    // The session waits for what it started before it ends, and only then
    // may the folder they write in go.
    desktop_.process().waitForFinished(15000);
}

bool OrcaSession::start()
{
    if (!dir_.isValid() || !desktop_.isReady()
        || !desktop_.launch(QStringLiteral("dbus-run-session"),
                            {QStringLiteral("--"), QStringLiteral(ZERNITA_SOURCE_DIR "/tests/keyboard/orca_session.sh"),
                             dir_.path(), Desktop::gameExecutable()}))
        return false;
    // Orca's first words («Screen reader on») come before the game starts.
    return waitFor(0, QString(), 60000).ns != 0;
}

qint64 OrcaSession::nowNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

QList<OrcaSession::Utterance> OrcaSession::said() const
{
    QList<Utterance> list;
    for (const QByteArray& line : readAll(dir_.filePath(QStringLiteral("said.txt"))).split('\n')) {
        const int space = line.indexOf(' ');
        if (space > 0)
            list.append({line.left(space).toLongLong(), QString::fromUtf8(line.mid(space + 1)).trimmed()});
    }
    return list;
}

OrcaSession::Utterance OrcaSession::waitFor(int after, const QString& words, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const QList<Utterance> all = said();
        for (qsizetype i = after; i < all.size(); ++i)
            if (all[i].text.contains(words))
                return all[i];
        if (deadline.hasExpired() || desktop_.process().state() == QProcess::NotRunning)
            return {};
        // Waits a little, and sees the session end: without an event loop
        // the process learns so only here.
        desktop_.process().waitForFinished(10);
    }
}

OrcaSession::Utterance OrcaSession::typeAndHear(const QStringList& keys, const QString& words, int timeoutMs)
{
    const int before = int(said().size());
    for (const QString& key : keys)
        if (!desktop_.key(key))
            return {};
    return waitFor(before, words, timeoutMs);
}

QByteArray OrcaSession::describe() const
{
    QByteArray text = "Orca said:\n";
    for (const Utterance& u : said())
        text += "  " + u.text.toUtf8() + '\n';
    const QList<QByteArray> log = readAll(dir_.filePath(QStringLiteral("orca.log"))).split('\n');
    text += "Orca's log ends:\n";
    for (qsizetype i = qMax<qsizetype>(0, log.size() - 40); i < log.size(); ++i)
        text += "  " + log[i] + '\n';
    return text + "The session printed:\n" + desktop_.process().readAllStandardOutput() + desktop_.standardError();
}
