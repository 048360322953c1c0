/*
 * Drives the pactl and parec command-line tools of a PulseAudio-style sound server so that tests
 * can check that the server answers, find the playback streams (sink inputs) that belong to this
 * process, and capture what they play. Every tool goes through startTool, which forces the C
 * locale and parents the QProcess to a stack QObject inside the calling helper, so the process
 * object goes away when the helper returns. Stream indexes come from parsing the text of "pactl
 * list sink-inputs". Recordings are raw little-endian 16-bit mono samples at kToneRate, which peak
 * measures. All helpers block the calling thread within fixed time limits instead of using
 * signals.
 */
#include "media/SoundServer.h"

#include "media/WaveFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace media_testing {
namespace {

QProcess* startTool(const QString& program, const QStringList& arguments, QObject* owner)
{
    auto* process = new QProcess(owner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL=C keeps the tool's text in its untranslated wording, which the patterns in
    // ownStreams, such as "Corked: yes", depend on.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process->setProcessEnvironment(environment);
    process->start(program, arguments);
    return process;
}

// Output of a short query; empty when the tool is missing, fails or hangs.
QByteArray ask(const QStringList& arguments)
{
    QObject owner;
    QProcess* pactl = startTool(QStringLiteral("pactl"), arguments, &owner);
    // A time-out after 5 s, a crash and a nonzero exit code all give an empty answer, so callers
    // can treat empty as "no usable answer".
    if (!pactl->waitForFinished(5000) || pactl->exitStatus() != QProcess::NormalExit || pactl->exitCode() != 0)
        return {};
    return pactl->readAllStandardOutput();
}

}  // namespace

QString soundServerProblem()
{
    const QByteArray server = qgetenv("PULSE_SERVER");
    // An unset variable and an empty one both end up here.
    if (server.isEmpty())
        return QStringLiteral("PULSE_SERVER is not set; run eval \"$(scripts/sound-server.sh start)\" first");
    // An empty answer from "pactl info" means the server did not respond within ask's limits.
    if (ask({QStringLiteral("info")}).isEmpty())
        return QStringLiteral("the sound server at %1 does not answer pactl info").arg(QString::fromLocal8Bit(server));
    // An empty string tells the test that the server can be used.
    return {};
}

namespace {

// The server's streams of this process; only those it still plays when
// onlySounding is set, leaving out the corked (paused) ones.
QList<int> ownStreams(bool onlySounding)
{
    const QString listing = QString::fromUtf8(ask({QStringLiteral("list"), QStringLiteral("sink-inputs")}));
    // A block counts as this process's stream only if its property list carries this exact pid
    // line.
    const QString ownId = QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    // Splitting on this header leaves each block starting with the stream index. For example,
    // "12\n\tDriver: ..." has the first line "12", which toInt turns into 12.
    static const QRegularExpression streamStart(QStringLiteral("^Sink Input #"), QRegularExpression::MultilineOption);
    static const QRegularExpression corked(QStringLiteral("^\\s*Corked: yes$"), QRegularExpression::MultilineOption);
    QList<int> streams;
    // SkipEmptyParts drops the empty piece in front of the first header.
    for (const QString& block : listing.split(streamStart, Qt::SkipEmptyParts)) {
        // Corked blocks are left out only when onlySounding is set. Otherwise every block of this
        // process counts.
        if (block.contains(ownId) && !(onlySounding && block.contains(corked)))
            streams.append(block.section(QLatin1Char('\n'), 0, 0).toInt());
    }
    return streams;
}

}  // namespace

QList<int> streamsOfThisProcess()
{
    return ownStreams(false);
}

QList<int> soundingStreamsOfThisProcess()
{
    return ownStreams(true);
}

namespace {

// Raw mono samples from source until enough holds for them or the time is up.
QByteArray record(const QString& source, int milliseconds, const std::function<bool(const QByteArray&)>& enough)
{
    QObject owner;
    QProcess* parec = startTool(QStringLiteral("parec"),
                                {source, QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                                 QStringLiteral("--channels=1"), QStringLiteral("--rate=%1").arg(kToneRate)},
                                &owner);
    // If parec does not start within 5 s, nothing is recorded and the caller gets an empty array.
    if (!parec->waitForStarted(5000))
        return {};
    QByteArray samples;
    QDeadlineTimer deadline(milliseconds);
    // The loop ends at the deadline, when parec stops running, or when enough accepts the samples
    // so far. enough is also asked once before the first read, with an empty array.
    while (!deadline.hasExpired() && parec->state() == QProcess::Running && !enough(samples)) {
        // remainingTime gives 0 once the deadline has passed and -1 for a deadline that never
        // expires. Clamping to at least 1 ms keeps the wait bounded.
        parec->waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
        samples += parec->readAllStandardOutput();
    }
    // parec records until it is stopped, so it is killed here and then reaped before the owner
    // goes out of scope.
    parec->kill();
    parec->waitForFinished(5000);
    return samples;
}

}  // namespace

QByteArray recordStream(int index, int milliseconds)
{
    // The predicate never accepts, so the recording always runs for the full time unless parec
    // ends first.
    return record(QStringLiteral("--monitor-stream=%1").arg(index), milliseconds,
                  [](const QByteArray&) { return false; });
}

QByteArray recordServerUntilLoud(int level, int timeoutMs)
{
    // The default monitor carries the mix of everything the server plays. Recording stops as soon
    // as any sample reaches level, for example the tone's amplitude of 8000.
    return record(QStringLiteral("--device=@DEFAULT_MONITOR@"), timeoutMs,
                  [level](const QByteArray& samples) { return peak(samples) >= level; });
}

int peak(const QByteArray& samples)
{
    int loudest = 0;
    // The loop reads byte pairs as little-endian qint16, and a trailing odd byte is ignored. Each
    // sample is widened to int before std::abs, so -32768 gives 32768.
    for (qsizetype i = 0; i + 1 < samples.size(); i += 2)
        loudest = std::max(loudest, std::abs(int(qFromLittleEndian<qint16>(samples.constData() + i))));
    return loudest;
}

}  // namespace media_testing
