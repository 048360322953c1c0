/*
 * Drives the program's windows through scripted menu clicks and title-bar closes, then checks
 * which windows are loaded and visible, whether the last-unloaded callback fired, that a window
 * object is reused on a second visit, and which menu button holds focus on return. init builds a
 * fresh FormSet for every case, shows the menu, and installs an answer script that fails the case
 * on any question. act runs one action and then settle, so that each hand-over finishes before
 * loaded() reads the state. cleanup removes the script, destroys the set and flushes the deferred
 * deletions.
 */
#include "app/Windows.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/forms/Form.h"
#include "toolkit/forms/MessageBox.h"
#include "toolkit/forms/WindowNames.h"

#include <QtTest>

using namespace toolkit;

class NavigationTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void windowsHandOver_data();
    void windowsHandOver();
    void windowObjectsLiveOnAcrossVisits();
    void menuComesBackOnTheButtonThatLeftIt_data();
    void menuComesBackOnTheButtonThatLeftIt();

private:
    void settle();
    void act(const QString& action);
    QStringList loaded() const;

    // Recreated in init, so every data row starts from a new set; being a unique_ptr lets cleanup
    // destroy it before settle flushes what it queued.
    std::unique_ptr<FormSet> forms_;
    // Counts calls of the last-unloaded callback; a row that ends the program expects exactly one
    // call, never two.
    int ends_ = 0;
};

void NavigationTest::init()
{
    forms_ = std::make_unique<FormSet>();
    defineWindows(*forms_);
    ends_ = 0;
    forms_->setOnLastUnloaded([this] { ++ends_; });
    // Nothing here answers a question: a window that asks on leaving is a fault.
    setAnswerScript([](const Question& q) -> Answer {
        // qFail records the failure for the running case; the returned No only gives the lambda
        // its declared type.
        QTest::qFail(qPrintable(QStringLiteral("unexpected question: ") + q.prompt), __FILE__, __LINE__);
        return Answer::No;
    });
    Form& menu = forms_->named(windows::kOneForm);
    menu.load();
    menu.show();
}

void NavigationTest::cleanup()
{
    // Cleared before the set is destroyed, so the failing script does not outlive the case that
    // installed it.
    setAnswerScript({});
    forms_.reset();
    // Runs after the reset so the windows deleted later are gone before the next init builds new
    // ones.
    settle();
}

void NavigationTest::settle()
{
    QCoreApplication::sendPostedEvents();
    // A plain sendPostedEvents() leaves DeferredDelete events queued, so they are delivered by
    // name here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Actions: "click i2(k)" on the menu, or "close <window>" from its title bar.
void NavigationTest::act(const QString& action)
{
    const QStringList words = action.split(QLatin1Char(' '));
    if (words[0] == QLatin1String("click")) {
        // The digit inside the parentheses is read from a fixed place: for "click i2(3)", words[1]
        // is "i2(3)" and mid(3, 1) is "3", so k is 3. Only one digit is read.
        const int k = words[1].mid(3, 1).toInt();
        QTest::mouseClick(forms_->named(windows::kOneForm).image(QStringLiteral("i2"), k), Qt::LeftButton);
    } else {
        // Closes the window itself, as its title bar would, instead of calling anything on the
        // form.
        forms_->named(words[1]).window()->close();
    }
    settle();
}

QStringList NavigationTest::loaded() const
{
    QStringList names;
    for (const QString& name : {windows::kOneForm, windows::kZernita, windows::kCommics}) {
        // isCreated is checked first, so a window never opened is left out of the list; the fixed
        // order of the three names sets the order the expected lists must use.
        if (forms_->isCreated(name) && forms_->named(name).isLoaded())
            names << (forms_->named(name).isVisible() ? name : name + QStringLiteral(" (hidden)"));
    }
    return names;
}

void NavigationTest::windowsHandOver_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("loadedAfter");
    QTest::addColumn<bool>("ended");

    QTest::newRow("«Собрать картинку» opens the puzzle")
        << QStringList{"click i2(1)"} << QStringList{"zernita"} << false;
    QTest::newRow("«Выполнить задание» opens the task")
        << QStringList{"click i2(0)"} << QStringList{"Commics"} << false;
    QTest::newRow("«Выход» ends the program") << QStringList{"click i2(3)"} << QStringList{} << true;
    QTest::newRow("closing the menu ends the program") << QStringList{"close OneForm"} << QStringList{} << true;
    QTest::newRow("closing the puzzle brings the menu back")
        << QStringList{"click i2(1)", "close zernita"} << QStringList{"OneForm"} << false;
    QTest::newRow("closing the task brings the menu back, asking nothing")
        << QStringList{"click i2(0)", "close Commics"} << QStringList{"OneForm"} << false;
    QTest::newRow("round trips, then «Выход»")
        << QStringList{"click i2(1)", "close zernita", "click i2(0)", "close Commics", "click i2(3)"} << QStringList{}
        << true;
}

void NavigationTest::windowsHandOver()
{
    QFETCH(QStringList, actions);
    QFETCH(QStringList, loadedAfter);
    QFETCH(bool, ended);
    for (const QString& action : actions)
        act(action);
    QCOMPARE(loaded(), loadedAfter);
    QCOMPARE(ends_, ended ? 1 : 0);
}

void NavigationTest::windowObjectsLiveOnAcrossVisits()
{
    act(QStringLiteral("click i2(1)"));
    // The address is taken before the window is closed; comparing it after the second click shows
    // the same object came back.
    Form* first = &forms_->named(windows::kZernita);
    act(QStringLiteral("close zernita"));
    act(QStringLiteral("click i2(1)"));
    QCOMPARE(&forms_->named(windows::kZernita), first);
    QVERIFY(first->isLoaded());
}

void NavigationTest::menuComesBackOnTheButtonThatLeftIt_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("focused");

    QTest::newRow("a new menu starts on «Выполнить задание»") << QStringList{} << 0;
    QTest::newRow("back from the puzzle: «Собрать картинку»") << QStringList{"click i2(1)", "close zernita"} << 1;
    QTest::newRow("back from the task: «Выполнить задание»")
        << QStringList{"click i2(1)", "close zernita", "click i2(0)", "close Commics"} << 0;
}

void NavigationTest::menuComesBackOnTheButtonThatLeftIt()
{
    QFETCH(QStringList, actions);
    QFETCH(int, focused);
    for (const QString& action : actions)
        act(action);
    Form& menu = forms_->named(windows::kOneForm);
    // The menu is activated first so the application focus widget reflects the menu rather than
    // whatever window was active before.
    menu.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(menu.window()));
    QCOMPARE(QApplication::focusWidget(), menu.image(QStringLiteral("i2"), focused));
}

QTEST_MAIN(NavigationTest)
#include "test_navigation.moc"
