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
        // Said once and only once until the next step: a new window's title,
        // a picture's caption, each heard a single time.
        QString once = {};
    };
    // The deal is the game's own: the words hold whatever piece it gave.
    const Step steps[] = {
        {{"End"}, "Выход"},
        {{"Up"}, "Собрать картинку"},
        {{"Return"}, "Выбери картинку", "Выбери картинку"},
        {{"Right"}, "Цветок", "Цветок"},
        // The sizes, a row of their own after the last picture: the present
        // one is said so, and a choice by the keys is heard.
        {{"End", "Tab"}, "Четыре кусочка"},
        {{"End"}, "Тридцать пять кусочков, выбрано"},
        {{"Left", "space"}, "Выбрано: Двадцать четыре кусочка"},
        {{"Home", "shift+Tab"}, "Щенок"},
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
        {{"Escape"}, "Кусочек возвращён"},
        // Back in the menu, then its two other windows.
        {{"alt+F4"}, "Зернита", "Зернита"},
        {{"Home"}, "О программе"},
        {{"Return"}, "Закрыть"},
        {{"Escape"}, "О программе"},
        {{"Down"}, "Выполнить задание"},
        // The song task opens on its board: its title, then the cell.
        {{"Return"}, "Ряд 1, место 1", "Полоучите песенку"},
    };
    // What a player heard, for whoever reads the test's output, whatever
    // the test finds: a failure's message is cut short.
    const auto printHeard = qScopeGuard([&] {
        if (QTest::currentTestFailed()) {
            qInfo().noquote() << orca.describe();
            return;
        }
        for (const OrcaSession::Utterance& u : orca.said())
            qInfo().noquote() << u.text;
    });
    QList<int> starts;
    for (const Step& step : steps) {
        starts << int(orca.said().size());
        QVERIFY2(
            orca.typeAndHear(step.keys, step.heard).ns,
            qPrintable(
                QStringLiteral("after %1 Orca did not say «%2»").arg(step.keys.join(QLatin1Char(' ')), step.heard)));
    }
    // Counted once the next step has been heard, so that a late repetition
    // of what a step said is counted with it.
    const QList<OrcaSession::Utterance> said = orca.said();
    starts << int(said.size());
    for (qsizetype i = 0; i < qsizetype(std::size(steps)); ++i) {
        if (steps[i].once.isEmpty())
            continue;
        const auto from = said.begin() + starts[i], to = said.begin() + starts[i + 1];
        const auto times = std::count_if(from, to, [&](const auto& u) { return u.text.contains(steps[i].once); });
        QVERIFY2(times == 1, qPrintable(QStringLiteral("after %1 Orca said «%2» %3 times")
                                            .arg(steps[i].keys.join(QLatin1Char(' ')), steps[i].once)
                                            .arg(times)));
    }
}

QTEST_GUILESS_MAIN(OrcaEndToEndTest)
#include "e2e_orca.moc"
