/*
 * Runs the system speech engine and the accessibility-bus query on a worker that lives on its own
 * QThread. SystemSpeech only posts queued calls to the worker and relays its three signals back to
 * its own thread. connectToSystemSpeech gives the service a one-second deadline. If ready comes
 * first, the SystemSpeech becomes the voice's speaker. If unavailable or the timeout comes first,
 * it prints one line and disconnects.
 */
#include "toolkit/SystemSpeech.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QLocale>
#include <QTextToSpeech>
#include <QTimer>

#include <cstdio>

namespace toolkit {

namespace {

const QString kA11yService = QStringLiteral("org.a11y.Bus");
const QString kA11yPath = QStringLiteral("/org/a11y/bus");
const QString kA11yStatus = QStringLiteral("org.a11y.Status");
const QString kScreenReader = QStringLiteral("ScreenReaderEnabled");

// Bounds both the blocking D-Bus query on the speech thread and the wait for readiness or
// shutdown, in milliseconds.
constexpr int kAnswerMs = 1000;

}  // namespace

// Lives on the speech thread: everything that may wait for another process.
class SpeechWorker : public QObject {
    Q_OBJECT
public:
    void start()
    {
        watchScreenReader();
        // Made inside start, which runs on the speech thread, so the engine belongs to that
        // thread; as the worker's child it is deleted with the worker.
        speech_ = new QTextToSpeech(QStringLiteral("speechd"), this);
        if (speech_->state() == QTextToSpeech::Error) {
            emit unavailable(speech_->errorString().isEmpty() ? QStringLiteral("нет службы речи")
                                                              : speech_->errorString());
            return;
        }
        speech_->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
        // Russian words in another language's voice are noise to a child.
        if (speech_->locale().language() != QLocale::Russian) {
            emit unavailable(QStringLiteral("у службы речи нет русского голоса"));
            return;
        }
        emit ready();
    }

    void say(const QString& text)
    {
        if (!speech_ || speech_->state() == QTextToSpeech::Error)
            return;
        // Stopping first means a new line cuts off the previous one rather than queuing behind it.
        speech_->stop();
        speech_->say(text);
    }

    void stop()
    {
        if (speech_)
            speech_->stop();
    }

signals:
    void ready();
    void unavailable(const QString& reason);
    void screenReaderChanged(bool running);

private slots:
    void a11yPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
    {
        if (interface == kA11yStatus && changed.contains(kScreenReader))
            emit screenReaderChanged(changed.value(kScreenReader).toBool());
    }

private:
    void watchScreenReader()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        // Subscribing before the Get call means a change that happens during the query is still
        // delivered.
        bus.connect(kA11yService, kA11yPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("PropertiesChanged"), this,
                    SLOT(a11yPropertiesChanged(QString, QVariantMap, QStringList)));
        QDBusInterface properties(kA11yService, kA11yPath, QStringLiteral("org.freedesktop.DBus.Properties"), bus);
        properties.setTimeout(kAnswerMs);
        const QDBusReply<QDBusVariant> reply = properties.call(QStringLiteral("Get"), kA11yStatus, kScreenReader);
        // Only a running reader is reported here; a false or failed answer leaves the voice's own
        // default untouched.
        if (reply.isValid() && reply.value().variant().toBool())
            emit screenReaderChanged(true);
    }

    QTextToSpeech* speech_ = nullptr;
};

SystemSpeech::SystemSpeech() : worker_(new SpeechWorker)
{
    worker_->moveToThread(&thread_);
    // The worker has no parent across threads, so it is deleted through deleteLater once the
    // thread finishes.
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &SpeechWorker::ready, this, &SystemSpeech::ready);
    connect(worker_, &SpeechWorker::unavailable, this, &SystemSpeech::unavailable);
    connect(worker_, &SpeechWorker::screenReaderChanged, this, &SystemSpeech::screenReaderChanged);
    thread_.setObjectName(QStringLiteral("speech"));
    thread_.start();
    // The worker lives on another thread, so this is a queued call; start runs there after the
    // event loop begins.
    QMetaObject::invokeMethod(worker_, &SpeechWorker::start);
}

SystemSpeech::~SystemSpeech()
{
    thread_.quit();
    // A service that never answered keeps its thread waiting; the program
    // is ending and must not wait with it.
    if (!thread_.wait(kAnswerMs)) {
        thread_.terminate();
        thread_.wait();
    }
}

void SystemSpeech::say(const QString& text)
{
    // The text is captured by value and carried into the queued call, so the caller's string may
    // change or go away at once.
    QMetaObject::invokeMethod(worker_, [worker = worker_, text] { worker->say(text); });
}

void SystemSpeech::stop()
{
    QMetaObject::invokeMethod(worker_, &SpeechWorker::stop);
}

void connectToSystemSpeech(Voice& voice)
{
    // A child of the voice, so that a late or failed service goes away with it.
    auto* speech = new SystemSpeech;
    speech->setParent(&voice);
    auto* deadline = new QTimer(speech);
    deadline->setSingleShot(true);
    auto giveUp = [speech, deadline](const QString& reason) {
        deadline->stop();
        std::fprintf(stderr, "zernita: голоса не будет: %s\n", qPrintable(reason));
        // Dropping every connection means a ready that comes after the deadline never installs the
        // speaker. It also ends screen reader reports to the voice.
        speech->disconnect();
    };
    QObject::connect(speech, &SystemSpeech::unavailable, deadline, giveUp);
    QObject::connect(deadline, &QTimer::timeout, deadline,
                     [giveUp] { giveUp(QStringLiteral("служба речи не ответила за секунду")); });
    // The deadline is the receiver's context, so these handlers go away with the timer, and so
    // with speech.
    QObject::connect(speech, &SystemSpeech::ready, deadline, [&voice, speech, deadline] {
        deadline->stop();
        voice.setSpeaker(speech);
    });
    QObject::connect(speech, &SystemSpeech::screenReaderChanged, &voice, &Voice::setScreenReaderRunning);
    deadline->start(kAnswerMs);
}

}  // namespace toolkit

#include "SystemSpeech.moc"
