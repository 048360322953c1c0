// Speech Dispatcher's text protocol as the game writes and reads it: where
// the service is, how a text is sent whatever it holds, replies in any
// pieces, a broken or endless reply, and which voices speak Russian.
#include "toolkit/speech/SpeechProtocol.h"

#include <QtTest>

using namespace toolkit::speech;

class SpeechProtocolTest : public QObject {
    Q_OBJECT
private slots:
    void findsTheService_data();
    void findsTheService();
    void writesTextsTheServiceReadsBack_data();
    void writesTextsTheServiceReadsBack();
    void keepsACommandOnOneLine();
    void readsRepliesInAnyPieces();
    void refusesBrokenReplies_data();
    void refusesBrokenReplies();
    void picksRussianVoicesAndModules();
};

// Each row gives XDG_RUNTIME_DIR and SPEECHD_ADDRESS, the socket path expected back, whether that
// path counts as the usual one, and whether the address is refused; an empty cell leaves the
// variable out.
void SpeechProtocolTest::findsTheService_data()
{
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("socket");
    QTest::addColumn<bool>("usual");
    QTest::addColumn<bool>("refused");
    const QString usual = QStringLiteral("/run/user/1000/speech-dispatcher/speechd.sock");
    // With no address given, the socket is the runtime folder plus
    // "/speech-dispatcher/speechd.sock", and that counts as the usual place.
    QTest::newRow("nothing given") << "/run/user/1000"
                                   << "" << usual << true << false;
    QTest::newRow("the usual kind") << "/run/user/1000"
                                    << "unix_socket" << usual << true << false;
    QTest::newRow("the usual path") << "/run/user/1000"
                                    << "unix_socket:" + usual << usual << true << false;
    // A socket path of its own is followed as written but is not counted as usual.
    QTest::newRow("a path of its own") << "/run/user/1000"
                                       << "unix_socket:/tmp/s.sock"
                                       << "/tmp/s.sock" << false << false;
    // Without XDG_RUNTIME_DIR the expected socket falls back to HOME's .cache folder.
    QTest::newRow("no runtime folder") << ""
                                       << ""
                                       << "/home/child/.cache/speech-dispatcher/speechd.sock" << true << false;
    // An inet_socket address is refused: no socket path comes back, and the problem text is set.
    QTest::newRow("a network address") << "/run/user/1000"
                                       << "inet_socket:127.0.0.1:6560"
                                       << "" << false << true;
}

void SpeechProtocolTest::findsTheService()
{
    QFETCH(QString, runtime);
    QFETCH(QString, given);
    // A default QProcessEnvironment is empty, so only the variables inserted below are seen and
    // the machine's own environment cannot change the result.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/child"));
    // An empty cell means the variable is absent, not set to an empty value.
    if (!runtime.isEmpty())
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    if (!given.isEmpty())
        environment.insert(QStringLiteral("SPEECHD_ADDRESS"), given);
    const Address address = serviceAddress(environment);
    QTEST(address.socketPath, "socket");
    QTEST(address.isUsual, "usual");
    QTEST(!address.problem.isEmpty(), "refused");
    // The refusal must quote the address it refused, so the message shows what was wrong.
    if (!address.problem.isEmpty())
        QVERIFY2(address.problem.contains(given), qPrintable(address.problem));
}

// Each body is the text with CRLF line ends, any line that starts with a dot given a second dot,
// and the closing "\r\n.\r\n".
void SpeechProtocolTest::writesTextsTheServiceReadsBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("a question") << QStringLiteral("Хотите выйти?") << QByteArray("Хотите выйти?\r\n.\r\n");
    // A lone dot would end the text early, and what follows would be read as commands.
    QTest::newRow("a lone dot") << QStringLiteral("Раз\n.\nQUIT") << QByteArray("Раз\r\n..\r\nQUIT\r\n.\r\n");
    QTest::newRow("a leading dot") << QStringLiteral(".Точка") << QByteArray("..Точка\r\n.\r\n");
    // Both "\r\n" and a lone "\r" come out as "\r\n": "а\r\nб\rв" gives three lines, then the
    // closing dot.
    QTest::newRow("other line ends") << QStringLiteral("а\r\nб\rв") << QByteArray("а\r\nб\r\nв\r\n.\r\n");
}

void SpeechProtocolTest::writesTextsTheServiceReadsBack()
{
    QFETCH(QString, text);
    QTEST(speakBody(text), "body");
}

void SpeechProtocolTest::keepsACommandOnOneLine()
{
    // Each character of the embedded CRLF becomes a space, so QUIT stays part of the voice name
    // rather than a second command; only one CRLF ends the line.
    QCOMPARE(command(QStringLiteral("SET SELF SYNTHESIS_VOICE Anna\r\nQUIT")),
             QByteArray("SET SELF SYNTHESIS_VOICE Anna  QUIT\r\n"));
}

void SpeechProtocolTest::readsRepliesInAnyPieces()
{
    const QByteArray stream
        = "208 OK CLIENT NAME SET\r\n"
          "249-Russian\tru\tnone\r\n249-Alex\tru\tAlex\r\n249-English\ten\tnone\r\n"
          "249 OK VOICE LIST SENT\r\n"
          "225-17\r\n225 OK MESSAGE QUEUED\r\n";
    // Every piece size from one byte up to the whole stream is tried, so every split point is met,
    // including one between "\r" and "\n".
    for (qsizetype piece = 1; piece <= stream.size(); ++piece) {
        ReplyReader reader;
        for (qsizetype at = 0; at < stream.size(); at += piece)
            reader.feed(QByteArrayView(stream).sliced(at, std::min(piece, stream.size() - at)));
        QVERIFY(!reader.isBroken());
        const std::optional<Reply> name = reader.next();
        const std::optional<Reply> voices = reader.next();
        const std::optional<Reply> queued = reader.next();
        // Exactly three replies: a fourth next() must be empty. The piece size is printed when
        // this fails.
        QVERIFY2(name && voices && queued && !reader.next(), qPrintable(QString::number(piece)));
        QCOMPARE(name->code, 208);
        QCOMPARE(voices->code, 249);
        // Four lines: three voices plus the final "OK VOICE LIST SENT".
        QCOMPARE(voices->lines.size(), 4);
        // Lines keep only the text after the code and its "-" or space, without the CRLF.
        QCOMPARE(queued->lines, (QList<QByteArray>{"17", "OK MESSAGE QUEUED"}));
        QVERIFY(queued->isOk());
    }
}

void SpeechProtocolTest::refusesBrokenReplies_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::newRow("not a reply") << QByteArray("hello\r\n");
    // A reply begun with 249 cannot end with 250.
    QTest::newRow("codes mixed in one reply") << QByteArray("249-a\r\n250 OK\r\n");
    // One byte past kMaxLine with no line end breaks the reader, rather than letting it buffer
    // without bound.
    QTest::newRow("a line without end") << QByteArray(ReplyReader::kMaxLine + 1, 'x');
    QByteArray endless;
    // "<=" makes kMaxLines + 1 continuation lines with no final line.
    for (qsizetype i = 0; i <= ReplyReader::kMaxLines; ++i)
        endless += "249-v\r\n";
    QTest::newRow("a reply without end") << endless;
}

void SpeechProtocolTest::refusesBrokenReplies()
{
    QFETCH(QByteArray, stream);
    ReplyReader reader;
    reader.feed(stream);
    QVERIFY(reader.isBroken());
    QVERIFY(!reader.next());
}

void SpeechProtocolTest::picksRussianVoicesAndModules()
{
    ReplyReader reader;
    // "ru" and "ru-RU" count as Russian and "en-GB" does not; the "broken" line has no tab fields
    // and must not show up as a Russian voice. Order is kept.
    reader.feed(
        "249-Russian\tru\tnone\r\n249-Anna\tru-RU\tnone\r\n249-Alan\ten-GB\tnone\r\n"
        "249-broken\r\n249 OK VOICE LIST SENT\r\n");
    const std::optional<Reply> reply = reader.next();
    QVERIFY(reply);
    QStringList russian;
    for (const SynthesisVoice& voice : synthesisVoices(*reply)) {
        if (speaksRussian(voice))
            russian.append(voice.name);
    }
    QCOMPARE(russian, (QStringList{QStringLiteral("Russian"), QStringLiteral("Anna")}));

    // rhvoice is taken over espeak-ng; with neither rhvoice nor any other accepted module in the
    // list, there is no preference.
    QCOMPARE(preferredModule({QStringLiteral("espeak-ng"), QStringLiteral("rhvoice")}), QStringLiteral("rhvoice"));
    QCOMPARE(preferredModule({QStringLiteral("espeak-ng"), QStringLiteral("dummy")}), std::nullopt);
}

QTEST_GUILESS_MAIN(SpeechProtocolTest)
#include "test_speech_protocol.moc"
