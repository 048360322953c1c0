/*
 * Runs a speech-dispatcher of the test's own. The constructor writes its configuration into a
 * temporary folder, starts it, waits until it lists both output modules and, when asked, puts a
 * SlowRelay in front of its socket. The recording module appends each text to said.txt and each
 * rate to rates.txt in that folder, and said, rates, transcript and waitFor read them back. On any
 * failure the constructor stops early with problem_ set and address_ left empty.
 */
#include "voice/SpeechRecorder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>

// Listens where the program looks for the service and passes each
// connection on to the real one only after a delay, on a thread of its own,
// since the tests wait without an event loop.
class SlowRelay : public QThread {
public:
    SlowRelay(QString listenAt, QString service, int delayMs)
        : listenAt_(std::move(listenAt)),
          service_(std::move(service)),
          delayMs_(delayMs)
    {}
    // quit ends the thread's exec loop, and wait then joins the thread before the members go.
    ~SlowRelay() override
    {
        quit();
        wait();
    }
    // The server is made inside run, on the new thread, so listen polls every 5 ms for up to 5 s
    // until the socket file appears.
    bool listen()
    {
        start();
        QDeadlineTimer deadline(5000);
        while (!QFileInfo::exists(listenAt_) && !deadline.hasExpired())
            QThread::msleep(5);
        return QFileInfo::exists(listenAt_);
    }

protected:
    void run() override
    {
        // The server and its sockets are created in run, so they belong to this thread and its
        // event loop serves them.
        QLocalServer server;
        server.listen(listenAt_);
        // Each pending connection waits delayMs_ before it is relayed. The timer's context is the
        // client, so a client deleted in the meantime drops its timer.
        QObject::connect(&server, &QLocalServer::newConnection, [&] {
            while (QLocalSocket* client = server.nextPendingConnection())
                QTimer::singleShot(delayMs_, client, [this, client] { relay(client); });
        });
        exec();
    }

private:
    void relay(QLocalSocket* client)
    {
        // Parented to the client, so the service socket is deleted with it.
        auto* service = new QLocalSocket(client);
        service->connectToServer(service_);
        // Blocks this thread for up to 3 s. When the service cannot be reached, the client is cut
        // off.
        if (!service->waitForConnected(3000)) {
            client->abort();
            return;
        }
        const auto pass = [](QLocalSocket* from, QLocalSocket* to) {
            QObject::connect(from, &QLocalSocket::readyRead, to, [from, to] { to->write(from->readAll()); });
            QObject::connect(from, &QLocalSocket::disconnected, to, &QLocalSocket::disconnectFromServer);
        };
        pass(client, service);
        pass(service, client);
        // Bytes the client sent during the delay arrived before the readyRead connection was made,
        // so they are forwarded here by hand.
        service->write(client->readAll());
    }

    QString listenAt_;
    QString service_;
    int delayMs_;
};

namespace {

// Whether the service at socket lists both output modules: it opens its
// socket while the modules are still starting, and Russian would go to
// espeak-ng until the recorder is there.
bool hasBothModules(const QString& socket)
{
    QLocalSocket client;
    client.connectToServer(socket);
    if (!client.waitForConnected(1000))
        return false;
    client.write("LIST OUTPUT_MODULES\r\n");
    QByteArray reply;
    // Reads until the final reply line, marked by "250 " with a space, or until 2 s pass with
    // nothing new. The module names come on the "250-" lines before it.
    while (!reply.contains("250 ") && client.waitForReadyRead(2000))
        reply += client.readAll();
    return reply.contains("250-record") && reply.contains("250-espeak-ng");
}

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    // A short write counts as failure: the bytes written must equal the UTF-8 size.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

}  // namespace

SpeechRecorder::SpeechRecorder(const Options& options)
{
    const QString root = dir_.path();
    const QString socket = root + QStringLiteral("/speechd.sock");
    QDir().mkpath(root + QStringLiteral("/modules"));
    QDir().mkpath(root + QStringLiteral("/log"));
    QDir().mkpath(root + QStringLiteral("/run"));
    // The desktop's espeak-ng module lists its 13,000 voices to anyone who
    // asks; it speaks through the sound server the tests share, and needs an
    // audio output to start even when only the recorder speaks.
    const QString russian
        = options.russianAloud ? QString() : QStringLiteral("LanguageDefaultModule \"ru\" \"record\"\n");
    // With russianAloud the extra line is empty, so Russian falls to the DefaultModule, espeak-ng.
    // The record module's command appends the time from date +%s%N and then the text to said.txt,
    // and the rate to rates.txt, all in root (%1).
    const bool written
        = writeFile(root + QStringLiteral("/speechd.conf"),
                    QStringLiteral("CommunicationMethod \"unix_socket\"\n"
                                   "SocketPath \"%1\"\n"
                                   "Timeout 0\n"
                                   "DefaultLanguage \"ru\"\n"
                                   "AudioOutputMethod \"pulse,libao\"\n"
                                   "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
                                   "AddModule \"record\" \"sd_generic\" \"record.conf\"\n"
                                   "DefaultModule espeak-ng\n%2")
                        .arg(socket, russian))
          && writeFile(
              root + QStringLiteral("/modules/record.conf"),
              QStringLiteral("GenericExecuteSynth \"echo $(date +%s%N) \\'$DATA\\' >> %1/said.txt; echo $RATE >> "
                             "%1/rates.txt\"\n"
                             "GenericLanguage \"ru\" \"ru\" \"utf-8\"\n"
                             "AddVoice \"ru\" \"MALE1\" \"ru\"\n")
                  .arg(root))
          && writeFile(root + QStringLiteral("/modules/espeak-ng.conf"), QString());
    if (!dir_.isValid() || !written) {
        problem_ = QStringLiteral("cannot write the speech service's configuration in %1").arg(root);
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A runtime folder of its own keeps its lock apart from any other
    // service's; the sound server is still found through PULSE_SERVER.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
    server_.setProcessEnvironment(env);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // The service is sent SIGKILL if the process that started it dies.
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
    // waitForFinished(50) serves as a 50 ms pause that ends early if the service exits. The loop
    // stops when the modules are listed, when the service exits, or after 15 s.
    while (!hasBothModules(socket) && server_.state() == QProcess::Running && !deadline.hasExpired())
        server_.waitForFinished(50);
    // Asked once more, since the loop may have ended on an exit or a timeout; the service's merged
    // output goes into the problem.
    if (!hasBothModules(socket)) {
        problem_ = QStringLiteral("speech-dispatcher did not offer the espeak-ng and recording modules: %1")
                       .arg(QString::fromLocal8Bit(server_.readAll()));
        return;
    }
    QString listening = socket;
    // Example: answeringAfter(3000) gives a relay listening at root/slow.sock that passes each
    // connection on 3 s after it came.
    if (options.answerAfterMs > 0 || !options.socketPath.isEmpty()) {
        listening = options.socketPath.isEmpty() ? root + QStringLiteral("/slow.sock") : options.socketPath;
        relay_ = std::make_unique<SlowRelay>(listening, socket, options.answerAfterMs);
        if (!relay_->listen()) {
            problem_ = QStringLiteral("the relay to the speech service could not listen at %1").arg(listening);
            return;
        }
    }
    address_ = QStringLiteral("unix_socket:") + listening;
}

SpeechRecorder::~SpeechRecorder()
{
    // The relay goes first, so its thread stops before the service it forwards to.
    relay_.reset();
    if (server_.state() == QProcess::NotRunning)
        return;
    // Asks the service to end, then kills it if it has not ended within 3 s.
    server_.terminate();
    if (!server_.waitForFinished(3000)) {
        server_.kill();
        server_.waitForFinished(3000);
    }
}

void SpeechRecorder::kill()
{
    relay_.reset();
    // Unlike the destructor, this skips the terminate step.
    server_.kill();
    server_.waitForFinished(3000);
}

QList<SpeechRecorder::Utterance> SpeechRecorder::said() const
{
    QList<Utterance> list;
    QFile file(dir_.path() + QStringLiteral("/said.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return list;
    // The part before the first space is the receive time in ns and the rest, trimmed, is the
    // text. Lines with no space or starting with one are skipped, such as the empty piece after
    // the last newline.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const int space = line.indexOf(' ');
        if (space > 0)
            list.append({line.left(space).toLongLong(), QString::fromUtf8(line.mid(space + 1)).trimmed()});
    }
    return list;
}

QStringList SpeechRecorder::rates() const
{
    QFile file(dir_.path() + QStringLiteral("/rates.txt"));
    // SkipEmptyParts drops the empty piece after the final newline; while no file exists yet, the
    // list is empty.
    return file.open(QIODevice::ReadOnly)
               ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
               : QStringList();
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
    // The whole transcript is read and tested every 20 ms. It is tested before the deadline is
    // checked, so a transcript that already satisfies heard returns true even at timeout 0.
    while (!heard(transcript())) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}
