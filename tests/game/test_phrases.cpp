// What the game says aloud: every question, praise and instruction has a
// spoken form, in correct Russian where the shown text keeps the game's own
// spelling; the shown texts stay as the windows show them.
#include "game/Phrases.h"

#include <QtTest>

class PhrasesTest : public QObject {
    Q_OBJECT
private slots:
    void everyPhraseIsSpokenWithoutTheShownMisspellings();
    void spokenFormOfAShownText_data();
    void spokenFormOfAShownText();
};

void PhrasesTest::everyPhraseIsSpokenWithoutTheShownMisspellings()
{
    // Spellings the windows keep and a voice would misread.
    const QStringList misspelt
        = {QStringLiteral("должа"),    QStringLiteral(" ее "),      QStringLiteral("еще"),   QStringLiteral("Идем"),
           QStringLiteral("придется"), QStringLiteral("Куплет - "), QStringLiteral("Желтый")};
    for (const game::Phrase* phrase : game::phrases::all()) {
        QVERIFY2(!phrase->shown.isEmpty() && !phrase->spoken.trimmed().isEmpty(), qPrintable(phrase->shown));
        for (const QString& wrong : misspelt)
            QVERIFY2(!phrase->spoken.contains(wrong), qPrintable(phrase->spoken));
    }
    // The window keeps its own words; the voice says them right.
    QVERIFY(game::phrases::songStageHelp().shown.contains(QStringLiteral("должа содержать")));
    QVERIFY(game::phrases::songStageHelp().spoken.contains(QStringLiteral("должна содержать")));
}

void PhrasesTest::spokenFormOfAShownText_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("a question") << game::phrases::songDone().shown
                                << QStringLiteral("Молодец, песенка составлена верно. Ты можешь её послушать!");
    QTest::newRow("a caption with «ё»") << QStringLiteral("Желтый цветок") << QStringLiteral("Жёлтый цветок");
    QTest::newRow("a parent's caption") << QStringLiteral("Наша кошка Мурка") << QStringLiteral("Наша кошка Мурка");
    QTest::newRow("nothing") << QString() << QString();
}

void PhrasesTest::spokenFormOfAShownText()
{
    QFETCH(QString, shown);
    QFETCH(QString, spoken);
    QCOMPARE(game::spokenForm(shown), spoken);
}

QTEST_GUILESS_MAIN(PhrasesTest)
#include "test_phrases.moc"
