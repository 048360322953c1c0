#include "voice/SpeechRecorder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace {

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

}  // namespace

SpeechRecorder::SpeechRecorder()
{
    const QString root = dir_.path();
    const QString socket = root + QStringLiteral("/speechd.sock");
    QDir().mkpath(root + QStringLiteral("/modules"));
    QDir().mkpath(root + QStringLiteral("/log"));
    QDir().mkpath(root + QStringLiteral("/run"));
    // The server needs an audio output to start; nothing is ever played.
    const bool written
        = writeFile(root + QStringLiteral("/speechd.conf"),
                    QStringLiteral("CommunicationMethod \"unix_socket\"\n"
                                   "SocketPath \"%1\"\n"
                                   "Timeout 0\n"
                                   "DefaultLanguage \"ru\"\n"
                                   "AudioOutputMethod \"libao\"\n"
                                   "AddModule \"record\" \"sd_generic\" \"record.conf\"\n"
                                   "DefaultModule record\n")
                        .arg(socket))
          && writeFile(root + QStringLiteral("/modules/record.conf"),
                       QStringLiteral("GenericExecuteSynth \"echo $(date +%s%N) \\'$DATA\\' >> %1/said.txt\"\n"
                                      "GenericLanguage \"ru\" \"ru\" \"utf-8\"\n"
                                      "AddVoice \"ru\" \"MALE1\" \"ru\"\n")
                           .arg(root));
    if (!dir_.isValid() || !written) {
        problem_ = QStringLiteral("cannot write the speech service's configuration in %1").arg(root);
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
    server_.setProcessEnvironment(env);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    server_.start(
        QStringLiteral("speech-dispatcher"),
        {QStringLiteral("--run-single"), QStringLiteral("--timeout"), QStringLiteral("0"),
         QStringLiteral("--config-dir"), root, QStringLiteral("--communication-method"), QStringLiteral("unix_socket"),
         QStringLiteral("--socket-path"), socket, QStringLiteral("--log-dir"), root + QStringLiteral("/log")});
    if (!server_.waitForStarted(5000)) {
        problem_ = QStringLiteral("speech-dispatcher did not start: %1 (install the speech-dispatcher package)")
                       .arg(server_.errorString());
        return;
    }
    QDeadlineTimer deadline(15000);
    while (!QFileInfo::exists(socket) && server_.state() == QProcess::Running && !deadline.hasExpired())
        server_.waitForFinished(50);
    if (!QFileInfo::exists(socket)) {
        problem_
            = QStringLiteral("speech-dispatcher opened no socket: %1").arg(QString::fromLocal8Bit(server_.readAll()));
        return;
    }
    address_ = QStringLiteral("unix_socket:") + socket;
}

SpeechRecorder::~SpeechRecorder()
{
    if (server_.state() == QProcess::NotRunning)
        return;
    server_.terminate();
    if (!server_.waitForFinished(3000)) {
        server_.kill();
        server_.waitForFinished(3000);
    }
}

QList<SpeechRecorder::Utterance> SpeechRecorder::said() const
{
    QList<Utterance> list;
    QFile file(dir_.path() + QStringLiteral("/said.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return list;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const int space = line.indexOf(' ');
        if (space > 0)
            list.append({line.left(space).toLongLong(), QString::fromUtf8(line.mid(space + 1)).trimmed()});
    }
    return list;
}

QString SpeechRecorder::transcript() const
{
    QStringList lines;
    for (const Utterance& u : said())
        lines.append(u.text);
    return lines.join(QLatin1Char('\n'));
}

bool SpeechRecorder::waitFor(const std::function<bool(const QString&)>& heard, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!heard(transcript())) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}
