/*
 * Checks the forms layer through one small window, SampleForm, which two named entries of a
 * FormSet produce through factories registered afresh in init for each test. Tests take a form
 * from the set and drive it through load, show, click, unload and close, reading the counters and
 * the click hook the form keeps so they can see when its handlers ran, or make a handler unload
 * its own window. The set's last-unloaded callback only bumps ends_, and settle() flushes posted
 * and deferred-delete events so that this callback and any pending widget deletion have happened
 * before a check. Other tests pin the twip-to-pixel rule, fitting a design to a screen, scaling a
 * full-screen window, and the failure texts for controls that cannot be found.
 */
#include "support/Failures.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/forms/Form.h"
#include "toolkit/look/Scale.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace toolkit;

namespace {

// A window with a captioned frame holding a label and a small control array,
// a button beside it, and a variable of its own.
class SampleForm : public Form {
public:
    explicit SampleForm(QString name) : Form(std::move(name)) {}

    // visits counts onLoad runs and unloads counts onUnload runs; as plain members of the form
    // object they outlast an unload, which the variables test depends on.
    int visits = 0;
    int unloads = 0;
    // Set in onLoad to whether the label can already be found, showing that the design's controls
    // are built before the load handler runs.
    bool controlsExistedAtLoad = false;
    // Action the test supplies for the go button; while it is empty a click does nothing.
    std::function<void()> onClick;

protected:
    // The 4500 × 3000 twip client area becomes the 300 × 200 pixel window the load test expects,
    // at 15 twips per pixel.
    FormDesign design() const override
    {
        FormDesign d;
        d.caption = QStringLiteral("Образец");
        d.clientWidth = 4500;
        d.clientHeight = 3000;
        DesignBuilder b(d);
        b.add(ControlKind::Frame, QStringLiteral("box"), -1, {}, {150, 150, 3000, 2400}, QStringLiteral("Рамка"));
        b.add(ControlKind::Label, QStringLiteral("lab"), -1, QStringLiteral("box"), {150, 300, 2400, 300},
              QStringLiteral("Исходный текст"));
        // Indices start at 1, so the array holds cell(1) and cell(2) and no cell(0), which the
        // missing-control test relies on. Cell 1 starts at x = 150 and cell 2 at 150 + 960 = 1110
        // twips, and with 975-twip cells the first reaches 1125, 15 twips past the start of the
        // second.
        for (int i = 1; i <= 2; ++i)
            b.addImage(QStringLiteral("cell"), i, QStringLiteral("box"), {150 + 960 * (i - 1), 900, 975, 975}, false);
        b.add(ControlKind::Button, QStringLiteral("go"), -1, {}, {3300, 150, 1050, 600}, QStringLiteral("Дальше"));
        return d;
    }
    void wire() override
    {
        // The form object is the connection's context, so the lambda is disconnected once the form
        // is destroyed.
        connect(button(QStringLiteral("go")), &QPushButton::clicked, this, [this] {
            if (onClick)
                onClick();
        });
    }
    void onLoad() override
    {
        ++visits;
        controlsExistedAtLoad = label(QStringLiteral("lab")) != nullptr;
    }
    void onUnload() override { ++unloads; }
};

// Runs posted events, then pending deferred deletions, so deleteLater'd widgets are gone and a
// posted last-unloaded notice has fired before the caller checks.
void settle()
{
    QCoreApplication::sendPostedEvents();
    // Deferred deletions are held back by the general pass when no event loop is running, so they
    // get an explicit pass of their own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class FormsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void twipsBecomePixels_data();
    void twipsBecomePixels();
    void loadBuildsTheDesignThenRunsTheLoadHandler();
    void variablesSurviveAnUnloadWhileControlsComeBackAsDesigned();
    void aHandlerMayUnloadItsOwnWindow();
    void lateInputToAnUnloadedWindowReachesItsFormNoMore();
    void closingFromTheTitleBarUnloads();
    void programEndsWhenNoWindowIsLoaded();
    void aWindowOpensCentred();
    void theDesignFitsEveryScreen_data();
    void theDesignFitsEveryScreen();
    void aLargerWindowPlacesAndScalesEveryControl_data();
    void aLargerWindowPlacesAndScalesEveryControl();
    void askingForAMissingControlIsAFailure();

private:
    // Recreated in init for every test, so forms, their counters and the end callback never carry
    // over from one test to the next.
    std::unique_ptr<FormSet> set_;
    // How many times the set reported that its last loaded window had been unloaded.
    int ends_ = 0;
    // Repeated lookups of one name give back the same object, as the variables test checks by
    // address.
    SampleForm& form(const QString& name) { return set_->get<SampleForm>(name); }
};

void FormsTest::init()
{
    set_ = std::make_unique<FormSet>();
    ends_ = 0;
    // The program's end is counted rather than carried out, so tests can assert exactly when one
    // would happen.
    set_->setOnLastUnloaded([this] { ++ends_; });
    // Each factory passes on the registered name, which is the one failure messages show, as in
    // "Окно first: …".
    for (const char* name : {"first", "second"})
        set_->define(QLatin1String(name), [name] { return std::make_unique<SampleForm>(QLatin1String(name)); });
}

void FormsTest::cleanup()
{
    // Destroying the set first and then deleting whatever is pending deferred deletion keeps
    // widgets of this test from living into the next.
    set_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void FormsTest::twipsBecomePixels_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    // Every row follows 15 twips per pixel: 975 / 15 = 65, 960 / 15 = 64, 8970 / 15 = 598, 5955 /
    // 15 = 397 and 120 / 15 = 8.
    QTest::newRow("a board cell") << 975 << 65;
    QTest::newRow("the cell pitch") << 960 << 64;
    QTest::newRow("menu width") << 8970 << 598;
    QTest::newRow("menu height") << 5955 << 397;
    QTest::newRow("a frame border") << 120 << 8;
    // 7 / 15 ≈ 0.47 rounds down to 0 and 8 / 15 ≈ 0.53 rounds up to 1, placing the turn at 7.5
    // twips.
    QTest::newRow("rounds half up") << 7 << 0;
    QTest::newRow("rounds half up, above") << 8 << 1;
}

void FormsTest::twipsBecomePixels()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(px(twips), pixels);
}

void FormsTest::loadBuildsTheDesignThenRunsTheLoadHandler()
{
    SampleForm& f = form(QStringLiteral("first"));
    QVERIFY(!f.isLoaded());
    f.load();
    QVERIFY(f.isLoaded());
    QVERIFY(f.controlsExistedAtLoad);
    QCOMPARE(f.visits, 1);
    QCOMPARE(f.caption(), QStringLiteral("Образец"));
    QCOMPARE(f.window()->size(), QSize(300, 200));
    QCOMPARE(f.frame(QStringLiteral("box"))->title(), QStringLiteral("Рамка"));
    // Positions are relative to the container, and arrays keep their indices.
    QCOMPARE(f.image(QStringLiteral("cell"), 2)->geometry(), QRect(74, 60, 65, 65));
    // The geometry above is relative to the frame: cell 2's design offset 1110, 900 twips is 74,
    // 60 pixels with no frame offset added, since its parent is the frame itself.
    QCOMPARE(f.image(QStringLiteral("cell"), 2)->parentWidget(), f.frame(QStringLiteral("box")));
    QCOMPARE(f.image(QStringLiteral("cell"), 2)->index(), 2);
    QVERIFY(f.image(QStringLiteral("cell"), 1)->isEmpty());
}

void FormsTest::variablesSurviveAnUnloadWhileControlsComeBackAsDesigned()
{
    SampleForm& f = form(QStringLiteral("first"));
    f.load();
    f.label(QStringLiteral("lab"))->setText(QStringLiteral("Изменено"));
    f.image(QStringLiteral("cell"), 1)->setPicture(QPixmap(10, 10));
    // Unload takes the controls away, but the SampleForm object and its counters stay as they are.
    f.unload();
    QVERIFY(!f.isLoaded());
    QCOMPARE(f.unloads, 1);

    f.load();
    QCOMPARE(f.visits, 2);
    QCOMPARE(&form(QStringLiteral("first")), &f);
    // Controls are rebuilt from design() on load, so the changed text and picture from before the
    // unload are gone.
    QCOMPARE(f.label(QStringLiteral("lab"))->text(), QStringLiteral("Исходный текст"));
    QVERIFY(f.image(QStringLiteral("cell"), 1)->isEmpty());
}

void FormsTest::aHandlerMayUnloadItsOwnWindow()
{
    SampleForm& first = form(QStringLiteral("first"));
    first.load();
    first.show();
    QPointer<QWidget> oldWindow = first.window();
    QPointer<QLabel> oldLabel = first.label(QStringLiteral("lab"));
    // The handler unloads its own window mid-click and then still writes to one of its widgets,
    // which works only if the unload defers deleting them until the event loop turns.
    first.onClick = [&] {
        first.unload();
        // The handler goes on after the unload: its widgets must still be there.
        QVERIFY(oldLabel);
        oldLabel->setText(QStringLiteral("после выгрузки"));
        form(QStringLiteral("second")).load();
        form(QStringLiteral("second")).show();
    };
    first.button(QStringLiteral("go"))->click();

    QVERIFY(!first.isLoaded());
    QVERIFY(form(QStringLiteral("second")).isVisible());
    // Only here do deferred deletions and the last-unloaded check run; second is loaded by then,
    // so ends_ stays at 0.
    settle();
    // For a moment no window was loaded; the program must not end for that.
    QCOMPARE(ends_, 0);
    // oldWindow is a QPointer and reads null once settle has really deleted the unloaded window.
    QVERIFY(!oldWindow);
}

// A double tap on a menu button: the first tap opens the next window and
// unloads the menu, whose widgets live on until the event loop turns; the
// second reached the menu's handler, which asked for a control of the
// unloaded window and ended the game (the monkey's seed 4242).
void FormsTest::lateInputToAnUnloadedWindowReachesItsFormNoMore()
{
    SampleForm& first = form(QStringLiteral("first"));
    first.load();
    first.show();
    int clicks = 0;
    first.onClick = [&] {
        ++clicks;
        first.unload();
    };
    QPointer<QPushButton> go = first.button(QStringLiteral("go"));
    // The first click unloads the form, yet the button is still alive afterwards, as the QPointer
    // check shows.
    go->click();
    QCOMPARE(clicks, 1);
    QVERIFY(go);
    // The second click reaches a button that still exists; clicks staying at 1 shows it no longer
    // reaches the form's handler.
    go->click();
    QCOMPARE(clicks, 1);
}

void FormsTest::closingFromTheTitleBarUnloads()
{
    SampleForm& f = form(QStringLiteral("first"));
    f.load();
    f.show();
    // Closing the window itself, as the title bar does, must take the form's unload path and count
    // one unload.
    f.window()->close();
    QVERIFY(!f.isLoaded());
    QCOMPARE(f.unloads, 1);
    settle();
    // With no other window loaded, the end is reported once settle has run.
    QCOMPARE(ends_, 1);
}

void FormsTest::programEndsWhenNoWindowIsLoaded()
{
    form(QStringLiteral("first")).load();
    form(QStringLiteral("second")).load();
    form(QStringLiteral("first")).unload();
    settle();
    QCOMPARE(ends_, 0);
    // Hiding is not unloading: a loaded but hidden window still keeps the program going.
    form(QStringLiteral("second")).hide();
    settle();
    QCOMPARE(ends_, 0);
    form(QStringLiteral("second")).unload();
    QCOMPARE(ends_, 0);  // not while the unloading handler still runs
    settle();
    QCOMPARE(ends_, 1);
    // Unloading what is not loaded changes nothing.
    form(QStringLiteral("second")).unload();
    settle();
    QCOMPARE(ends_, 1);
}

void FormsTest::aWindowOpensCentred()
{
    SampleForm& f = form(QStringLiteral("first"));
    f.load();
    f.show();
    // availableGeometry leaves out panels and docks, so centring is measured against the usable
    // area; one pixel of slack allows for an odd half.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(qAbs(f.window()->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(f.window()->geometry().center().y() - screen.center().y()) <= 1);
    // After the window is moved away, hiding and showing it again must centre it anew rather than
    // keep the moved place.
    f.window()->move(0, 0);
    f.hide();
    f.show();
    QVERIFY(qAbs(f.window()->geometry().center().x() - screen.center().x()) <= 1);
}

// The screens of homes and classrooms, for the three windows' design sizes
// (the menu 8970 × 5955 twips, the puzzle and the song task 11880 × 8595).
void FormsTest::theDesignFitsEveryScreen_data()
{
    QTest::addColumn<QSize>("design");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("stage");

    // pixelSize turns twips into pixels: 8970 × 5955 becomes 598 × 397, and 11880 × 8595 becomes
    // 792 × 573.
    const QSize menu = pixelSize(8970, 5955);
    const QSize board = pixelSize(11880, 8595);
    // The scale is the smaller of the two ratios: min(1366 / 598 ≈ 2.284, 768 / 397 ≈ 1.93451) =
    // 1.93451; 598 × 1.93451 ≈ 1157 wide, leaving (1366 − 1157) / 2 = 104.5, placed at x = 104,
    // the full height used.
    QTest::newRow("menu, small laptop") << menu << QSize(1366, 768) << 1.93451 << QRect(104, 0, 1157, 768);
    QTest::newRow("menu, full HD") << menu << QSize(1920, 1080) << 2.72040 << QRect(146, 0, 1627, 1080);
    QTest::newRow("menu, 1440p") << menu << QSize(2560, 1440) << 3.62720 << QRect(195, 0, 2169, 1440);
    QTest::newRow("menu, 4K") << menu << QSize(3840, 2160) << 5.44081 << QRect(293, 0, 3254, 2160);
    // Width limits here: 1080 / 598 ≈ 1.80602, 397 × 1.80602 ≈ 717 high, so y = (1920 − 717) / 2 =
    // 601.5, placed at 601.
    QTest::newRow("menu, portrait") << menu << QSize(1080, 1920) << 1.80602 << QRect(0, 601, 1080, 717);
    QTest::newRow("puzzle and task, small laptop") << board << QSize(1366, 768) << 1.34031 << QRect(152, 0, 1062, 768);
    QTest::newRow("puzzle and task, full HD") << board << QSize(1920, 1080) << 1.88482 << QRect(213, 0, 1493, 1080);
    QTest::newRow("puzzle and task, 1440p") << board << QSize(2560, 1440) << 2.51309 << QRect(285, 0, 1990, 1440);
    QTest::newRow("puzzle and task, 4K") << board << QSize(3840, 2160) << 3.76963 << QRect(427, 0, 2986, 2160);
    QTest::newRow("puzzle and task, portrait") << board << QSize(1080, 1920) << 1.36364 << QRect(0, 569, 1080, 781);
    // At the design's own size the scale is exactly 1 and the stage fills the whole screen.
    QTest::newRow("the design's own size") << board << board << 1.0 << QRect(QPoint(), board);
}

void FormsTest::theDesignFitsEveryScreen()
{
    QFETCH(QSize, design);
    QFETCH(QSize, screen);
    QFETCH(double, scale);
    QFETCH(QRect, stage);

    const StageFit fit = fitDesign(design, screen);
    QVERIFY2(qAbs(fit.scale - scale) < 1e-5, qPrintable(QString::number(fit.scale, 'f', 6)));
    QCOMPARE(fit.stage, stage);
    // A point of the screen maps back to the design's point under it.
    const QPointF corner = fit.toDesign(QPointF(stage.topLeft()) + QPointF(0.5, 0.5) * fit.scale);
    // The screen point half a scaled pixel inside the stage's corner must map back to design point
    // 0.5, 0.5, which tests both the stage offset and the division by scale.
    QVERIFY(qAbs(corner.x() - 0.5) < 1e-6 && qAbs(corner.y() - 0.5) < 1e-6);
    const QPointF centre = fit.toDesign(QRectF(stage).center());
    // Half a pixel of slack absorbs the rounding of the stage to whole pixels.
    QVERIFY(qAbs(centre.x() - design.width() / 2.0) < 0.5 && qAbs(centre.y() - design.height() / 2.0) < 0.5);
}

void FormsTest::aLargerWindowPlacesAndScalesEveryControl_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("small laptop") << QSize(1366, 768);
    QTest::newRow("full HD") << QSize(1920, 1080);
    QTest::newRow("4K") << QSize(3840, 2160);
    QTest::newRow("portrait") << QSize(1080, 1920);
}

void FormsTest::aLargerWindowPlacesAndScalesEveryControl()
{
    QFETCH(QSize, screen);
    SampleForm& f = form(QStringLiteral("first"));
    f.load();
    f.show();
    FormWindow* window = f.window();
    const QFont designFont = f.label(QStringLiteral("lab"))->font();
    // The window is made to cover a screen-sized rectangle at the origin; its fit must equal what
    // fitDesign gives for the 4500 × 3000 twip design on that screen.
    window->cover(QRect(QPoint(), screen));

    const StageFit fit = fitDesign(pixelSize(4500, 3000), screen);
    QCOMPARE(window->fit().stage, fit.stage);
    QCOMPARE(scaleOf(f.image(QStringLiteral("cell"), 2)), fit.scale);
    // A control of the client area moves with the stage; one in a frame
    // keeps its place in the frame, both at scale.
    QCOMPARE(f.button(QStringLiteral("go"))->geometry(),
             TwipRect({3300, 150, 1050, 600}).pixels(fit.scale).translated(fit.stage.topLeft()));
    // Cell 2 keeps its frame-relative offset of 1110, 900 twips, scaled, with no stage offset,
    // because its parent frame has already moved with the stage.
    ImageCell* cell = f.image(QStringLiteral("cell"), 2);
    QCOMPARE(cell->geometry(), TwipRect({1110, 900, 975, 975}).pixels(fit.scale));
    // The player's pointer finds the cell anywhere inside its scaled square,
    // and its neighbour just outside it.
    const QRect onWindow(cell->mapTo(window, QPoint()), cell->size());
    // A QRect's bottomRight is the last pixel inside it, so all three points must find cell 2.
    for (const QPoint& inside : {onWindow.center(), onWindow.topLeft() + QPoint(2, 2), onWindow.bottomRight()})
        QCOMPARE(window->childAt(inside), cell);
    // Cell 1's right edge at 1125 twips lies past cell 2's left edge at 1110, so the pixel just
    // left of cell 2 still falls in cell 1.
    QCOMPARE(window->childAt(onWindow.topLeft() - QPoint(1, 0)), f.image(QStringLiteral("cell"), 1));
    // Fonts grow by the same factor as geometry, to within 0.01 point.
    QVERIFY(qAbs(f.label(QStringLiteral("lab"))->font().pointSizeF() - designFont.pointSizeF() * fit.scale) < 0.01);

    // Back at the design's size everything stands as designed.
    window->setFullScreen(false);
    // Leaving full screen restores the unscaled geometry: 1110, 900, 975, 975 twips become 74, 60,
    // 65, 65 pixels.
    QCOMPARE(cell->geometry(), TwipRect({1110, 900, 975, 975}).pixels());
    QCOMPARE(f.label(QStringLiteral("lab"))->font().pointSizeF(), designFont.pointSizeF());
}

void FormsTest::askingForAMissingControlIsAFailure()
{
    SampleForm& f = form(QStringLiteral("first"));
    f.load();
    // Index 0 was never added, since the array starts at 1.
    QCOMPARE(failureOf([&] { f.image(QStringLiteral("cell"), 0); }),
             QStringLiteral("Окно first: нет элемента cell(0)."));
    // lab exists but is a label, so asking for it as an image fails for its kind, not its name.
    QCOMPARE(failureOf([&] { f.image(QStringLiteral("lab")); }),
             QStringLiteral("Окно first: элемент lab другого вида."));
    f.unload();
    // Once unloaded, the same lookup fails with the not-loaded reason instead of a missing-element
    // one.
    QCOMPARE(failureOf([&] { f.label(QStringLiteral("lab")); }),
             QStringLiteral("Окно first: нет элемента lab (окно не загружено)."));
}

QTEST_MAIN(FormsTest)
#include "test_forms.moc"
