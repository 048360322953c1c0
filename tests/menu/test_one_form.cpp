/*
 * In-process tests of the OneForm menu: hovering, the pointer, returning from other windows,
 * failing on a missing picture, the about box, keyboard walking and screen-reader access. init
 * gives every test a fresh FormSet that defines the menu plus OtherWindow forms under the task and
 * puzzle window names, and ends_ counts how often the last loaded form unloads. The helpers read
 * the menu's "i2" image array, and shownLooks and customPointers reduce its four buttons to
 * strings that the tests compare. cleanup destroys the set and flushes deferred deletes so that no
 * window carries over into the next test.
 */
#include "assets/AssetPaths.h"
#include "files/CursorFile.h"
#include "files/Picture.h"
#include "menu/AboutBox.h"
#include "menu/MenuButtons.h"
#include "menu/OneForm.h"
#include "support/Failures.h"
#include "support/TreeCopy.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/forms/WindowNames.h"

#include <QAccessible>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace toolkit;
using menu::kBackground;
using menu::kButtonCount;
using menu::Look;

namespace {

// Stands in for the puzzle and the task window: like them, it brings the menu
// back from its unload handler.
class OtherWindow : public Form {
public:
    explicit OtherWindow(const QString& name) : Form(name) {}

protected:
    FormDesign design() const override
    {
        FormDesign d;
        d.caption = name();
        d.clientWidth = 3000;
        d.clientHeight = 2000;
        return d;
    }
    // Hiding and then asking for windows::kOneForm is what brings the menu back when such a window
    // closes.
    void onUnload() override
    {
        hide();
        emit openRequested(windows::kOneForm);
    }
};

QImage fileImage(const QString& relative)
{
    // Reads the picture from the menu's installed assets, not from any folder the test has set in
    // AppPath.
    return files::loadPicture(assets::path(assets::appPath(), relative)).toImage();
}

QImage designImage(int button)
{
    return files::loadPicture(QStringLiteral(":/builtin/label%1.pix").arg(button)).toImage();
}

// Which picture each button shows: 'n' normal, 'h' highlighted, 'd' its
// design-time lettering, '?' anything else.
QString shownLooks(OneForm& menu)
{
    QString looks;
    for (int k = 0; k < kButtonCount; ++k) {
        // Each button's current picture is compared by pixels with the normal, highlighted and
        // design pictures, in that order. The first match decides the letter.
        const QImage shown = menu.image(QStringLiteral("i2"), k)->picture().toImage();
        if (shown == fileImage(menu::picturePath(k, Look::Normal)))
            looks += QLatin1Char('n');
        else if (shown == fileImage(menu::picturePath(k, Look::Highlighted)))
            looks += QLatin1Char('h');
        else if (shown == designImage(k))
            looks += QLatin1Char('d');
        else
            looks += QLatin1Char('?');
    }
    return looks;
}

QString customPointers(OneForm& menu)
{
    QString marks;
    for (int k = 0; k < kButtonCount; ++k)
        marks += menu.image(QStringLiteral("i2"), k)->hasCustomPointer() ? QLatin1Char('+') : QLatin1Char('-');
    return marks;
}

// A point of the window over place: a button's centre, or a corner of the
// title artwork that no button covers.
QPoint pointOver(OneForm& menu, int place)
{
    // kBackground is a place value rather than a button index. It maps to a fixed corner of the
    // title artwork.
    if (place == kBackground)
        return QPoint(20, 20);
    return menu.image(QStringLiteral("i2"), place)->geometry().center();
}

void moveOver(OneForm& menu, int place)
{
    // Goes through the window, so the widget under the point receives the move.
    QTest::mouseMove(menu.window(), pointOver(menu, place));
}

// A mouse move delivered straight to the widget under place, so that its
// handler has run when the call comes back.
void sendMoveOver(OneForm& menu, int place)
{
    // For the background, the event goes to the window itself. For a button, it goes to that
    // button's image.
    QWidget* target
        = place == kBackground ? static_cast<QWidget*>(menu.window()) : menu.image(QStringLiteral("i2"), place);
    // The window point is mapped into the target's own coordinates, and its global position is
    // filled in for the event.
    const QPointF local = target->mapFrom(menu.window(), pointOver(menu, place));
    QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent runs the target's handler before it returns. This is what lets a child process end
    // inside this call.
    QCoreApplication::sendEvent(target, &move);
}

// Keys as the test rows spell them, typed to whatever holds the focus.
void typeKeys(const QString& keys)
{
    // The names are those used in the keys column of the test rows.
    static const QHash<QString, Qt::Key> kKeys = {
        {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down}, {"Home", Qt::Key_Home},
        {"End", Qt::Key_End},     {"Tab", Qt::Key_Tab},   {"Return", Qt::Key_Return},
        {"Space", Qt::Key_Space}, {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right},
    };
    // Each name is typed separately, and repeated spaces are skipped.
    for (const QString& key : keys.split(' ', Qt::SkipEmptyParts))
        QTest::keyClick(QApplication::focusWidget(), kKeys.value(key));
}

void click(OneForm& menu, int button)
{
    // QTest clicks at the centre of the button's image.
    QTest::mouseClick(menu.image(QStringLiteral("i2"), button), Qt::LeftButton);
}

// The menu's cursor and button pictures copied to a folder of their own,
// where one of them can go missing.
class DamagedTree {
public:
    explicit DamagedTree(const QString& missing)
    {
        // Only cursor files and z*.jpg pictures are copied from the cursor and ideaimg folders.
        copyAssetFolders(assets::appPath(), dir_.path(), {QStringLiteral("cursor"), QStringLiteral("ideaimg")},
                         {QStringLiteral("*.cur"), QStringLiteral("z*.jpg")});
        // missing is relative to the copy, for example "ideaimg/z11.jpg".
        QFile::remove(dir_.filePath(missing));
    }
    // Native separators put the path in the form that AppPath holds.
    QString path() const { return QDir::toNativeSeparators(dir_.path()); }

private:
    // The folder and the copies in it are removed when the tree is destroyed.
    QTemporaryDir dir_;
};

}  // namespace

class OneFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hoverLightsExactlyTheButtonUnderTheMouse_data();
    void hoverLightsExactlyTheButtonUnderTheMouse();
    void pointerBecomesTheHandOnlyOverAButtonAndStays();
    void designPicturesComeBackAfterAReturn_data();
    void designPicturesComeBackAfterAReturn();
    void missingButtonPictureEndsTheProgramAtTheFirstMoveNeedingIt_data();
    void missingButtonPictureEndsTheProgramAtTheFirstMoveNeedingIt();
    void aboutBoxTellsAboutTheProgramAndLeavesTheMenuAsItWas();
    void aboutBoxOpensOnItsCloseButton();
    void keysWalkTheButtonsTopDownAndLightThem_data();
    void keysWalkTheButtonsTopDownAndLightThem();
    void keysOpenTheFocusedButton_data();
    void keysOpenTheFocusedButton();
    void screenReaderHearsAndPressesTheButtons_data();
    void screenReaderHearsAndPressesTheButtons();

private:
    OneForm& openMenu();

    // Recreated in init and destroyed in cleanup, so each test starts with no form loaded.
    std::unique_ptr<FormSet> forms_;
    // Counts calls of the last-unloaded callback. A test that stays on the menu expects 0.
    int ends_ = 0;
};

void OneFormTest::init()
{
    forms_ = std::make_unique<FormSet>();
    ends_ = 0;
    forms_->setOnLastUnloaded([this] { ++ends_; });
    // Forms are made by these factories when they are first asked for.
    forms_->define(windows::kOneForm, [] { return std::make_unique<OneForm>(); });
    for (const QString& name : {windows::kZernita, windows::kCommics})
        forms_->define(name, [name] { return std::make_unique<OtherWindow>(name); });
}

void OneFormTest::cleanup()
{
    // The set is destroyed first, so that windows it schedules for deletion are gone once the
    // flush returns.
    forms_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

OneForm& OneFormTest::openMenu()
{
    auto& menu = forms_->get<OneForm>(windows::kOneForm);
    menu.load();
    menu.show();
    // The result is ignored. A window that never appears shows up as failing checks in the test
    // that follows.
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(menu.window());
    return menu;
}

void OneFormTest::hoverLightsExactlyTheButtonUnderTheMouse_data()
{
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<QString>("looks");

    QTest::newRow("background") << QList<int>{kBackground} << "nnnn";
    QTest::newRow("button 0") << QList<int>{0} << "hnnn";
    QTest::newRow("button 1") << QList<int>{1} << "nhnn";
    QTest::newRow("button 2") << QList<int>{2} << "nnhn";
    QTest::newRow("button 3") << QList<int>{3} << "nnnh";
    QTest::newRow("background onto a button") << QList<int>{kBackground, 1} << "nhnn";
    QTest::newRow("button back to background") << QList<int>{2, kBackground} << "nnnn";
    QTest::newRow("one button straight to another") << QList<int>{0, 3} << "nnnh";
    // Only the button hovered last is lit; each one passed over returns to normal.
    QTest::newRow("every button in turn") << QList<int>{3, 2, 1, 0} << "hnnn";
}

void OneFormTest::hoverLightsExactlyTheButtonUnderTheMouse()
{
    QFETCH(QList<int>, moves);
    QFETCH(QString, looks);

    OneForm& menu = openMenu();
    // Before any move, every button shows its design lettering.
    QCOMPARE(shownLooks(menu), QStringLiteral("dddd"));
    for (int place : moves)
        moveOver(menu, place);
    QCOMPARE(shownLooks(menu), looks);
}

void OneFormTest::pointerBecomesTheHandOnlyOverAButtonAndStays()
{
    OneForm& menu = openMenu();
    // A button gets the hand when the mouse first comes over it, and it keeps it after the mouse
    // moves back to the background.
    QCOMPARE(customPointers(menu), QStringLiteral("----"));
    moveOver(menu, kBackground);
    QCOMPARE(customPointers(menu), QStringLiteral("----"));
    moveOver(menu, 1);
    QCOMPARE(customPointers(menu), QStringLiteral("-+--"));
    moveOver(menu, kBackground);
    QCOMPARE(customPointers(menu), QStringLiteral("-+--"));
    moveOver(menu, 2);
    QCOMPARE(customPointers(menu), QStringLiteral("-++-"));
    // The window itself keeps the arrow, because only the buttons carry the hand.
    QCOMPARE(menu.window()->cursor().shape(), Qt::ArrowCursor);

    const QCursor hand = files::loadCursor(assets::path(menu.AppPath, QStringLiteral("\\cursor\\h_point.cur")));
    const QCursor shown = menu.image(QStringLiteral("i2"), 2)->cursor();
    QCOMPARE(shown.shape(), Qt::BitmapCursor);
    // The hand is compared by its pixels and hot spot with the cursor file loaded straight from
    // the assets.
    QCOMPARE(shown.pixmap().toImage(), hand.pixmap().toImage());
    QCOMPARE(shown.hotSpot(), hand.hotSpot());
}

void OneFormTest::designPicturesComeBackAfterAReturn_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("window");
    // Button 0 opens the task window and button 1 the puzzle.
    QTest::newRow("from the task") << 0 << windows::kCommics;
    QTest::newRow("from the puzzle") << 1 << windows::kZernita;
}

void OneFormTest::designPicturesComeBackAfterAReturn()
{
    QFETCH(int, button);
    QFETCH(QString, window);

    OneForm& menu = openMenu();
    // Hovering first leaves the button lit and with the hand, so the checks after the return show
    // that both are reset.
    moveOver(menu, button);
    click(menu, button);
    QVERIFY(!menu.isLoaded());
    Form& other = forms_->named(window);
    QVERIFY(other.isVisible());

    // Closing runs OtherWindow::onUnload. The flush then completes the window's deferred deletion
    // so that it counts as unloaded.
    other.window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!other.isLoaded());
    QVERIFY(menu.isVisible());
    // Lets any queued last-unloaded callback run, so that ends_ being 0 shows the return did not
    // end the program.
    QCoreApplication::processEvents();
    QCOMPARE(ends_, 0);
    QCOMPARE(shownLooks(menu), QStringLiteral("dddd"));
    QCOMPARE(customPointers(menu), QStringLiteral("----"));

    // After the reset, hovering still lights the exit as usual.
    moveOver(menu, 3);
    QCOMPARE(shownLooks(menu), QStringLiteral("nnnh"));
}

void OneFormTest::missingButtonPictureEndsTheProgramAtTheFirstMoveNeedingIt_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<int>("failingMove");

    // failingMove is an index into moves. The normal pictures are read at the first move, wherever
    // it goes, so a missing z33 fails at index 0 even on a move over button 3.
    QTest::newRow("normal picture, first move anywhere") << "ideaimg/z11.jpg" << QList<int>{kBackground} << 0;
    QTest::newRow("normal picture, first move over another button") << "ideaimg/z33.jpg" << QList<int>{3} << 0;
    // A highlighted picture is read only when its button is first hovered. Button 0 is first
    // reached at index 5.
    QTest::newRow("highlighted picture of the first button")
        << "ideaimg/z111.jpg" << QList<int>{kBackground, 1, 2, 3, kBackground, 0} << 5;
    // The exit, button 3, is first hovered at index 4.
    QTest::newRow("highlighted picture of the exit") << "ideaimg/z444.jpg" << QList<int>{kBackground, 0, 1, 2, 3} << 4;
}

void OneFormTest::missingButtonPictureEndsTheProgramAtTheFirstMoveNeedingIt()
{
    QFETCH(QString, missing);
    QFETCH(QList<int>, moves);
    QFETCH(int, failingMove);

    // The copy is made before the menu opens, and it stays in place until the test returns.
    DamagedTree tree(missing);
    OneForm& menu = openMenu();
    // The window opens without touching the button pictures; the moves then
    // read them from the damaged tree.
    menu.AppPath = tree.path();
    // Each move is tried first in a child process, where a failure ends the
    // program as it ends the game; the test makes the moves the child lived
    // through.
    for (int i = 0; i < moves.size(); ++i) {
        // The lambda captures everything by reference. Only what it does in the child affects the
        // ending; the menu in this process is left untouched.
        const Ending ending = endingOf([&] { sendMoveOver(menu, moves[i]); });
        if (ending.failed()) {
            QCOMPARE(i, failingMove);
            QCOMPARE(ending.exitStatus, 1);
            // The report must name the full native path of the missing file inside the copy.
            QVERIFY2(ending.report.contains(QDir::toNativeSeparators(tree.path() + QLatin1Char('/') + missing)),
                     qPrintable(ending.report));
            QVERIFY2(ending.report.contains(QStringLiteral("файл не найден")), qPrintable(ending.report));
            return;
        }
        // The same move is then made in this process, so the menu here reaches the state the child
        // had before the next move is tried.
        sendMoveOver(menu, moves[i]);
    }
    // Reached only when every move in the row survived in the child.
    QFAIL("no move ended the program");
}

void OneFormTest::aboutBoxOpensOnItsCloseButton()
{
    // With no parent, the box is a window of its own.
    menu::AboutBox box(nullptr);
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    QVERIFY(focused);
    // The close button holds the focus as soon as the box is active.
    QCOMPARE(focused->text(), QStringLiteral("Закрыть"));
    auto* licence = box.findChild<QPlainTextEdit*>(QStringLiteral("licence"));
    QVERIFY(licence);
    // The licence text is marked as English, and its accessible name says so to the screen reader.
    QCOMPARE(licence->locale().language(), QLocale::English);
    QVERIFY(QAccessible::queryAccessibleInterface(licence)
                ->text(QAccessible::Name)
                .contains(QStringLiteral("на английском")));
}

void OneFormTest::aboutBoxTellsAboutTheProgramAndLeavesTheMenuAsItWas()
{
    // Set so that the check of the box's texts below can look for this version.
    QCoreApplication::setApplicationVersion(QStringLiteral("7.8.9"));
    OneForm& menu = openMenu();
    moveOver(menu, 2);
    const QString looksBefore = shownLooks(menu);

    QString title;
    QString texts;
    QString licence;
    bool modal = false;
    bool closedByItsButton = false;
    // A zero-time timer runs inside the event loop of the modal box that click opens, and click
    // comes back only once the box has closed. The lambda records what the box shows, presses its
    // close button and then rejects the box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // If no modal box is up, nothing is recorded and the check of modal fails.
        if (!box)
            return;
        modal = true;
        title = box->windowTitle();
        for (const QLabel* label : box->findChildren<QLabel*>())
            texts += label->text() + QLatin1Char('\n');
        if (auto* text = box->findChild<QPlainTextEdit*>(QStringLiteral("licence")))
            licence = text->toPlainText();
        for (QPushButton* button : box->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Закрыть"))
                button->click();
        // True only if pressing the close button alone hid the box.
        closedByItsButton = !box->isVisible();
        // A box that stays must not hold the test up.
        box->reject();
    });
    click(menu, 2);

    QVERIFY(modal);
    QVERIFY(closedByItsButton);
    QCOMPARE(title, QStringLiteral("О программе"));
    for (const char* said : {"Зернита", "7.8.9", "Fluent Emoji Flat", "Microsoft", "MIT", "Qt", "LGPL"})
        QVERIFY2(texts.contains(QString::fromUtf8(said)), said);
    QCOMPARE(licence, menu::pictureSetLicence());
    QVERIFY(licence.contains(QStringLiteral("Permission is hereby granted")));

    QVERIFY(menu.isVisible());
    // The about box opens no other form; only the menu stays loaded.
    QCOMPARE(forms_->loadedCount(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(ends_, 0);
    // The box leaves the pictures as they were before it opened, with button 2 lit as it was after
    // the hover.
    QCOMPARE(shownLooks(menu), looksBefore);
}

void OneFormTest::keysWalkTheButtonsTopDownAndLightThem_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("looks");
    QTest::addColumn<int>("focused");

    // clang-format off
    QTest::newRow("end: the exit")                    << "End"            << "nnnh" << 3;
    // The walk goes by height on the screen: button 2 is highest, then buttons 0, 1 and 3. Home
    // therefore reaches button 2.
    QTest::newRow("home: the top button")             << "End Home"       << "nnhn" << 2;
    QTest::newRow("down from the top")                << "End Home Down"  << "hnnn" << 0;
    QTest::newRow("up from the exit")                 << "End Up"         << "nhnn" << 1;
    // Neither Down nor Right moves past the exit.
    QTest::newRow("the bottom edge stops")            << "End Down Right" << "nnnh" << 3;
    QTest::newRow("tab with nowhere else to go stays") << "End Tab"       << "nnnh" << 3;
    // clang-format on
}

void OneFormTest::keysWalkTheButtonsTopDownAndLightThem()
{
    QFETCH(QString, keys);
    QFETCH(QString, looks);
    QFETCH(int, focused);

    OneForm& menu = openMenu();
    menu.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(menu.window()));
    // Some widget holds the focus as soon as the window is active.
    QVERIFY(QApplication::focusWidget());  // a keyboard player can start at once
    QCOMPARE(shownLooks(menu), QStringLiteral("dddd"));
    typeKeys(keys);
    QCOMPARE(shownLooks(menu), looks);
    // The lit button and the focused button are the same one.
    QCOMPARE(QApplication::focusWidget(), menu.image(QStringLiteral("i2"), focused));
}

void OneFormTest::keysOpenTheFocusedButton_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("window");
    // End, Home and Down reach button 0, which opens the task window.
    QTest::newRow("return on the task") << "End Home Down Return" << windows::kCommics;
    // End and Up reach button 1, which opens the puzzle.
    QTest::newRow("space on the puzzle") << "End Up Space" << windows::kZernita;
}

void OneFormTest::keysOpenTheFocusedButton()
{
    QFETCH(QString, keys);
    QFETCH(QString, window);

    OneForm& menu = openMenu();
    menu.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(menu.window()));
    typeKeys(keys);
    // The menu unloads when the chosen window opens.
    QVERIFY(!menu.isLoaded());
    QVERIFY(forms_->named(window).isVisible());
}

void OneFormTest::screenReaderHearsAndPressesTheButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("opens");
    QTest::newRow("task") << 0 << "Выполнить задание" << windows::kCommics;
    QTest::newRow("puzzle") << 1 << "Собрать картинку" << windows::kZernita;
    // An empty value means the button opens no form and is not pressed here.
    QTest::newRow("about") << 2 << "О программе" << QString();
    QTest::newRow("exit") << 3 << "Выход" << QString();
}

void OneFormTest::screenReaderHearsAndPressesTheButtons()
{
    QFETCH(int, button);
    QFETCH(QString, name);
    QFETCH(QString, opens);

    OneForm& menu = openMenu();
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(menu.image(QStringLiteral("i2"), button));
    QVERIFY(reader);
    QCOMPARE(reader->role(), QAccessible::Button);
    QCOMPARE(reader->text(QAccessible::Name), name);
    QVERIFY(reader->state().focusable);
    QVERIFY(reader->actionInterface());
    QVERIFY(reader->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    if (opens.isEmpty())
        return;  // the about box and the exit have their own tests
    // The screen reader's press action opens the window as a click would.
    reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!menu.isLoaded());
    QVERIFY(forms_->named(opens).isVisible());
}

QTEST_MAIN(OneFormTest)
#include "test_one_form.moc"
