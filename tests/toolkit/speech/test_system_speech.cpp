// The game's client of the speech service against a real Speech Dispatcher
// with the desktop's espeak-ng voices: ready without listing them first,
// every text said, a service that answers late or comes later, one that
// goes away and comes back, one that hangs or talks nonsense; and the client
// goes away at once in every one of those states.
#include "support/Devices.h"
#include "toolkit/speech/SystemSpeech.h"
#include "voice/SpeechRecorder.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using toolkit::SystemSpeech;

namespace {

// The client reads the service's address from the environment, as the game
// does; it is started once the test watches it.
std::unique_ptr<SystemSpeech> speechAt(const QString& address)
{
    qputenv("SPEECHD_ADDRESS", address.toUtf8());
    return std::make_unique<SystemSpeech>();
}

// The service runs in another process and the client in this one's event
// loop, which must go on while the test waits.
bool heard(const SpeechRecorder& service, const QString& text)
{
    return QTest::qWaitFor([&] { return service.transcript().contains(text); }, 10000);
}

// A service that takes connections and never answers, or answers nonsense.
struct FakeService {
    explicit FakeService(QByteArray answer) : answer_(std::move(answer))
    {
        QVERIFY(dir.isValid());
        QVERIFY(server.listen(dir.filePath(QStringLiteral("fake.sock"))));
        QObject::connect(&server, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* client = server.nextPendingConnection()) {
                QObject::connect(client, &QLocalSocket::readyRead, client, [this, client] {
                    client->readAll();
                    client->write(answer_);
                });
            }
        });
    }
    QString address() const { return QStringLiteral("unix_socket:") + server.fullServerName(); }

    QTemporaryDir dir;
    QLocalServer server;
    QByteArray answer_;
};

}  // namespace

class SystemSpeechTest : public QObject {
    Q_OBJECT
private slots:
    void speaksEveryTextOnceReady();
    void waitsForAServiceThatAnswersLate();
    void findsAServiceThatComesLaterOrComesBack();
    void goesAwayAtOnceFromAServiceThatHangs();
    void refusesAServiceThatTalksNonsense();
    void speaksWithTheChosenModuleAndRate();
    void readsTheChoiceFromTheSettingsFiles_data();
    void readsTheChoiceFromTheSettingsFiles();
};

void SystemSpeechTest::speaksEveryTextOnceReady()
{
    SpeechRecorder service;
    REQUIRE_DEVICE(!service.address().isEmpty(), service.problem());
    const auto speech = speechAt(service.address());
    QSignalSpy lost(speech.get(), &SystemSpeech::lost);
    speech->start();
    QTRY_VERIFY_WITH_TIMEOUT(speech->isReady(), 10000);
    // A text with a lone dot would end the message early and send the rest
    // as commands: the service would quit and the next text be lost.
    speech->say(QStringLiteral("Раз\n.\nQUIT"));
    QVERIFY2(heard(service, QStringLiteral("Раз")), qPrintable(service.transcript()));
    speech->say(QStringLiteral("Молодец!"));
    QVERIFY2(heard(service, QStringLiteral("Молодец!")), qPrintable(service.transcript()));
    QVERIFY(speech->isReady());
    QCOMPARE(lost.count(), 0);
}

void SystemSpeechTest::waitsForAServiceThatAnswersLate()
{
    SpeechRecorder service(SpeechRecorder::answeringAfter(3000));
    REQUIRE_DEVICE(!service.address().isEmpty(), service.problem());
    const auto speech = speechAt(service.address());
    QSignalSpy unavailable(speech.get(), &SystemSpeech::unavailable);
    speech->start();
    QTRY_VERIFY_WITH_TIMEOUT(speech->isReady(), 15000);
    speech->say(QStringLiteral("Собери картинку"));
    QVERIFY2(heard(service, QStringLiteral("Собери картинку")), qPrintable(service.transcript()));
    QCOMPARE(unavailable.count(), 0);
}

void SystemSpeechTest::findsAServiceThatComesLaterOrComesBack()
{
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("later.sock"));
    const auto speech = speechAt(QStringLiteral("unix_socket:") + socket);
    QSignalSpy unavailable(speech.get(), &SystemSpeech::unavailable);
    QSignalSpy lost(speech.get(), &SystemSpeech::lost);
    speech->start();
    QTRY_COMPARE_WITH_TIMEOUT(unavailable.count(), 1, 5000);
    QVERIFY(!speech->isReady());
    for (int coming = 0; coming < 2; ++coming) {
        auto service = std::make_unique<SpeechRecorder>(SpeechRecorder::listeningAt(socket));
        REQUIRE_DEVICE(!service->address().isEmpty(), service->problem());
        QTRY_VERIFY_WITH_TIMEOUT(speech->isReady(), 10000);
        speech->say(QStringLiteral("Голос включён"));
        QVERIFY2(heard(*service, QStringLiteral("Голос включён")), qPrintable(service->transcript()));
        service->kill();
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), coming + 1, 5000);
        QVERIFY(!speech->isReady());
        QFile::remove(socket);
    }
}

void SystemSpeechTest::goesAwayAtOnceFromAServiceThatHangs()
{
    FakeService hanging({});
    auto speech = speechAt(hanging.address());
    speech->start();
    QTRY_VERIFY_WITH_TIMEOUT(hanging.server.findChildren<QLocalSocket*>().size() == 1, 5000);
    speech->say(QStringLiteral("Никто не ответит"));
    // Nothing is waited for: a client that waited would hang here until ctest's timeout.
    speech.reset();
    QVERIFY(hanging.server.isListening());
}

void SystemSpeechTest::refusesAServiceThatTalksNonsense()
{
    FakeService talking("SSH-2.0-OpenSSH\r\n");
    const auto speech = speechAt(talking.address());
    QSignalSpy unavailable(speech.get(), &SystemSpeech::unavailable);
    speech->start();
    QTRY_COMPARE_WITH_TIMEOUT(unavailable.count(), 1, 5000);
    QVERIFY2(unavailable.first().first().toString().contains(QStringLiteral("непонятно")),
             qPrintable(unavailable.first().first().toString()));
    QVERIFY(!speech->isReady());
}

void SystemSpeechTest::speaksWithTheChosenModuleAndRate()
{
    // Russian goes to espeak-ng here, as on a desktop; the choice sends it
    // to the recorder, slowest first, then at the service's own rate.
    SpeechRecorder service(SpeechRecorder::aloud());
    REQUIRE_DEVICE(!service.address().isEmpty(), service.problem());
    for (const std::optional<int> rate : {std::optional<int>(-100), std::optional<int>()}) {
        qputenv("SPEECHD_ADDRESS", service.address().toUtf8());
        SystemSpeech speech(SystemSpeech::Choice{QStringLiteral("record"), {}, rate});
        speech.start();
        QTRY_VERIFY_WITH_TIMEOUT(speech.isReady(), 10000);
        const QString text = QStringLiteral("Скорость %1").arg(rate.value_or(0));
        speech.say(text);
        QVERIFY2(heard(service, text), qPrintable(service.transcript()));
    }
    const QStringList rates = service.rates();
    QCOMPARE(rates.size(), 2);
    QVERIFY2(rates[0].toDouble() < rates[1].toDouble(), qPrintable(rates.join(QLatin1Char(' '))));
}

void SystemSpeechTest::readsTheChoiceFromTheSettingsFiles_data()
{
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("school");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("voice");
    QTest::addColumn<int>("rate");  // 1000: the service's own
    QTest::newRow("nothing chosen") << ""
                                    << ""
                                    << ""
                                    << "" << 1000;
    QTest::newRow("the school's") << ""
                                  << "speechModule=rhvoice\nspeechVoice=Anna\nspeechRate=-40"
                                  << "rhvoice"
                                  << "Anna" << -40;
    QTest::newRow("the player's over the school's") << "speechRate=-20"
                                                    << "speechRate=-40\nspeechVoice=Russian+Alex"
                                                    << ""
                                                    << "Russian+Alex" << -20;
    QTest::newRow("a locked school rate") << "speechRate=50"
                                          << "speechRate[$i]=-60"
                                          << ""
                                          << "" << -60;
    QTest::newRow("out of bounds falls through") << "speechRate=-500"
                                                 << "speechRate=-30"
                                                 << ""
                                                 << "" << -30;
    QTest::newRow("a name that would be a command") << "speechVoice=Anna\\r\\nQUIT\nspeechModule=a b"
                                                    << ""
                                                    << ""
                                                    << "" << 1000;
}

void SystemSpeechTest::readsTheChoiceFromTheSettingsFiles()
{
    QFETCH(QString, player);
    QFETCH(QString, school);
    QTemporaryDir playerDir, schoolDir;
    for (const auto& [dir, text] : {std::pair{&playerDir, player}, std::pair{&schoolDir, school}}) {
        QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("zernita")));
        QFile file(dir->filePath(QStringLiteral("zernita/zernita.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\n" + text.toUtf8() + "\n");
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, playerDir.path());
    qputenv("XDG_CONFIG_DIRS", schoolDir.path().toLocal8Bit());
    const SystemSpeech::Choice choice = SystemSpeech::Choice::fromSettings();
    QTEST(choice.module, "module");
    QTEST(choice.voice, "voice");
    QTEST(choice.rate.value_or(1000), "rate");
}

QTEST_GUILESS_MAIN(SystemSpeechTest)
#include "test_system_speech.moc"
