// The game by keys alone with the real Orca listening: after every key, what
// Orca said, as a blind player hears it. Needs at-spi2-core, openbox,
// speech-dispatcher and orca (scripts/setup.sh installs them); without one it
// fails and says which.
#include "keyboard/OrcaSession.h"

#include <QtTest>

class OrcaEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void orcaSpeaksEveryMove();
};

void OrcaEndToEndTest::orcaSpeaksEveryMove()
{
    Desktop desktop;
    QVERIFY(desktop.isReady());
    OrcaSession orca(desktop);
    QVERIFY2(orca.start(), orca.describe().constData());
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"), 30000);
    QVERIFY2(menu, (desktop.describe() + orca.describe()).constData());
    QVERIFY(desktop.focus(menu));
    QVERIFY2(orca.waitFor(0, QStringLiteral("Зернита")).ns, orca.describe().constData());

    struct Step {
        QStringList keys;
        QString heard;
    };
    // The deal is the game's own: the words hold whatever piece it gave.
    const Step steps[] = {
        {{"End"}, "Выход"},
        {{"Up"}, "Собрать картинку"},
        {{"Return"}, "Выбери картинку"},
        {{"Home", "Return"}, "Ряд 1, место 1: кусочек"},
        {{"space"}, "Взят кусочек для ряда "},
        {{"Tab"}, "Запасная ячейка 1: пусто"},
        {{"space"}, "Кусочек положен в запасную ячейку 1"},
        {{"space"}, "Взят кусочек для ряда "},
        {{"Escape"}, "Кусочек возвращён"},
        {{"Tab"}, "Посмотреть в собранном виде"},
        {{"shift+Tab"}, "Запасная ячейка 1: кусочек для ряда "},
        {{"space"}, "Взят кусочек для ряда "},
        {{"shift+Tab", "Right", "space"}, "Сюда нельзя: ячейка занята"},
    };
    for (const Step& step : steps)
        QVERIFY2(
            orca.typeAndHear(step.keys, step.heard).ns,
            qPrintable(QStringLiteral("after %1 Orca did not say «%2»\n%3")
                           .arg(step.keys.join(QLatin1Char(' ')), step.heard, QString::fromUtf8(orca.describe()))));
    // What a player heard, for whoever reads the test's output.
    for (const OrcaSession::Utterance& u : orca.said())
        qInfo().noquote() << u.text;
}

QTEST_GUILESS_MAIN(OrcaEndToEndTest)
#include "e2e_orca.moc"
