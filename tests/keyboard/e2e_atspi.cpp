// The puzzle as a screen reader meets it: the real program on its own X
// server, in a private D-Bus session with the accessibility bus, walked and
// played by a small AT-SPI client (atspi_probe.py).
#include "e2e/Desktop.h"

#include <QtTest>

class AtspiEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void screenReaderNamesAndMovesPieces();
};

void AtspiEndToEndTest::screenReaderNamesAndMovesPieces()
{
    Desktop desktop;
    QVERIFY(desktop.isReady());
    QVERIFY(desktop.launch(
        QStringLiteral("dbus-run-session"),
        {QStringLiteral("--"), QStringLiteral("/usr/bin/python3"),
         QStringLiteral(ZERNITA_SOURCE_DIR "/tests/keyboard/atspi_probe.py"), Desktop::gameExecutable()}));
    int status = -1;
    const bool ended = desktop.waitForExit(180000, &status);
    const QByteArray said = desktop.process().readAllStandardOutput() + desktop.standardError();
    QVERIFY2(ended, said.constData());
    QVERIFY2(status == 0, said.constData());
    QVERIFY2(said.contains("moved"), said.constData());
}

QTEST_GUILESS_MAIN(AtspiEndToEndTest)
#include "e2e_atspi.moc"
