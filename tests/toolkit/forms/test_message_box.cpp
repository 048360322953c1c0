/*
 * Tests toolkit::ask, the Yes/No question box. Each modal test queues a zero-delay timer before
 * calling ask; the timer fires inside ask's modal loop, finds the box as the active modal widget,
 * reads or presses its buttons, and so lets ask return. The script test swaps the box for a
 * callback, and the last test shows a box first over a plain window and then over the same window
 * given a scale of 2.
 */
#include "toolkit/forms/MessageBox.h"

#include "toolkit/look/Scale.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using toolkit::Answer;
using toolkit::DefaultButton;

// Registered so the two enums can serve as columns of data-driven rows.
Q_DECLARE_METATYPE(toolkit::DefaultButton)
Q_DECLARE_METATYPE(toolkit::Answer)

class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheQuestionAndReturnAnswersTheDefault_data();
    void showsTheQuestionAndReturnAnswersTheDefault();
    void clickingAButtonAnswersIt();
    void scriptAnswersWithoutABox();
    void growsWithTheScaledWindowUnderIt();
};

void MessageBoxTest::showsTheQuestionAndReturnAnswersTheDefault_data()
{
    QTest::addColumn<DefaultButton>("defaultButton");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Yes by default") << DefaultButton::Yes << Answer::Yes;
    QTest::newRow("No by default") << DefaultButton::No << Answer::No;
}

void MessageBoxTest::showsTheQuestionAndReturnAnswersTheDefault()
{
    QFETCH(DefaultButton, defaultButton);
    QFETCH(Answer, answer);
    QString title, text, yes, no, focused;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // A QVERIFY inside the lambda could only leave the lambda, so what the box shows is copied
    // into locals and checked after ask returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        yes = box->button(QMessageBox::Yes)->text();
        no = box->button(QMessageBox::No)->text();
        focused = box->defaultButton()->text();
        // Return presses the default button, so the answer matches the configured default.
        QTest::keyClick(box, Qt::Key_Return);
    });
    const Answer got = toolkit::ask({QStringLiteral("Идем к следующей?"), QStringLiteral("Зернита"), defaultButton});
    QCOMPARE(got, answer);
    QCOMPARE(title, QStringLiteral("Зернита"));
    QCOMPARE(text, QStringLiteral("Идем к следующей?"));
    QCOMPARE(icon, QMessageBox::Information);
    QCOMPARE(yes, QStringLiteral("Да"));
    QCOMPARE(no, QStringLiteral("Нет"));
    // The default button's text shows which button Return would press.
    QCOMPARE(focused, defaultButton == DefaultButton::Yes ? yes : no);
}

void MessageBoxTest::clickingAButtonAnswersIt()
{
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        // With No as the default, a click on Yes must decide the answer, not the default.
        box->button(QMessageBox::Yes)->click();
    });
    QCOMPARE(toolkit::ask({QStringLiteral("?"), QStringLiteral("Зернита"), DefaultButton::No}), Answer::Yes);
}

void MessageBoxTest::scriptAnswersWithoutABox()
{
    QList<toolkit::Question> asked;
    toolkit::setAnswerScript([&](const toolkit::Question& q) {
        asked.append(q);
        return Answer::No;
    });
    QCOMPARE(toolkit::ask({QStringLiteral("Можно закончить?"), QStringLiteral("Зернита"), DefaultButton::Yes}),
             Answer::No);
    // Clearing the script brings back the real box for the tests that follow.
    toolkit::setAnswerScript({});
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().prompt, QStringLiteral("Можно закончить?"));
}

// A box over a full-screen window goes through the box scaling that once
// looped over a list already gone (the sanitizers' build reports that here).
void MessageBoxTest::growsWithTheScaledWindowUnderIt()
{
    // Shows a box through ask, records the minimum size of its Yes button, and answers No to close
    // it.
    const auto answerSize = [] {
        QSize side;
        QTimer::singleShot(0, [&side] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            side = box->button(QMessageBox::Yes)->minimumSize();
            box->button(QMessageBox::No)->click();
        });
        toolkit::ask({QStringLiteral("Идем к следующей?"), QStringLiteral("Зернита"), DefaultButton::Yes});
        return side;
    };
    QWidget window;
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    // The box is meant to sit over an active window, so the test waits for activation before each
    // question.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QSize design = answerSize();
    // Once the window is scaled, the box over it must give its Yes button a wider minimum than
    // before.
    toolkit::setWindowScale(&window, 2.0);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QSize scaled = answerSize();
    QVERIFY2(
        !design.isEmpty() && scaled.width() > design.width(),
        qPrintable(QStringLiteral("%1 px at the design's size, %2 px scaled").arg(design.width()).arg(scaled.width())));
}

QTEST_MAIN(MessageBoxTest)
#include "test_message_box.moc"
