// Qt's own dialogs and menus speak Russian once the program has loaded Qt's
// translation, as both programs do at start-up.
#include "toolkit/forms/QtTranslation.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

// A text counts as Russian when it has a Cyrillic letter and no run of two Latin letters in a row;
// single Latin letters are allowed.
bool isRussian(const QString& text)
{
    static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
    return text.contains(cyrillic) && !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}")));
}

}  // namespace

class QtTranslationTest : public QObject {
    Q_OBJECT
private slots:
    // Qt's translation is loaded once for the whole case, and every later check depends on it.
    void initTestCase() { QVERIFY(toolkit::loadQtTranslation(*qApp)); }
    void fileDialogSpeaksRussian();
    void standardButtonsSpeakRussian_data();
    void standardButtonsSpeakRussian();
    void textFieldMenuSpeaksRussian();
};

void QtTranslationTest::fileDialogSpeaksRussian()
{
    // Qt's own dialog, the one a desktop without a portal shows.
    QFileDialog dialog(nullptr, QStringLiteral("Выберите фотографию"));
    // Forces Qt's own widget dialog so that its labels and buttons can be inspected.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    QStringList english;
    // Labels with no text carry nothing to translate and are skipped.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty() && !isRussian(label->text()))
            english << label->text();
    // value(0) takes the first button box found in the dialog.
    for (QAbstractButton* button : dialog.findChildren<QDialogButtonBox*>().value(0)->buttons())
        if (!isRussian(button->text()))
            english << button->text();
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
}

void QtTranslationTest::standardButtonsSpeakRussian_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Open") << int(QDialogButtonBox::Open) << "Открыть";
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "Отмена";
    QTest::newRow("Close") << int(QDialogButtonBox::Close) << "Закрыть";
    // Yes and No keep an ampersand that marks their keyboard mnemonic.
    QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << "&Да";
    QTest::newRow("No") << int(QDialogButtonBox::No) << "&Нет";
}

void QtTranslationTest::standardButtonsSpeakRussian()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    const auto which = QDialogButtonBox::StandardButton(button);
    QDialogButtonBox box(which);
    QCOMPARE(box.button(which)->text(), text);
}

void QtTranslationTest::textFieldMenuSpeaksRussian()
{
    QLineEdit field(QStringLiteral("Наша кошка"));
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) {
            texts << action->text();
            // Only the part before a tab is checked, because a shortcut such as Ctrl+C follows the
            // tab and stays Latin.
            QVERIFY2(isRussian(action->text().section(QLatin1Char('\t'), 0, 0)), qPrintable(action->text()));
        }
    // An empty menu would pass the loop without a single check, so at least one entry is required.
    QVERIFY(!texts.isEmpty());
}

QTEST_MAIN(QtTranslationTest)
#include "test_qt_translation.moc"
