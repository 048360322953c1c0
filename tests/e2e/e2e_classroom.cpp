// Classroom mode as a child meets it: the game alone on a bare X server, as
// the «Зернита» session starts it, and under a window manager. A real click
// on «Выход», a close request, F11 and Escape leave the game open; only
// Shift+Ctrl+Escape held for two seconds ends it, with status 0. And a
// teacher's start: straight on a picture, in the song task, with only some
// pictures offered, each leaving back to the menu.
#include "assets/TreeLayout.h"
#include "e2e/Desktop.h"
#include "e2e/ScreenMap.h"
#include "support/Devices.h"
#include "toolkit/forms/Twips.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

using toolkit::StageFit;

namespace {

const QSize kScreen(1024, 768);
const QSize kMenuDesign(598, 397);
const QSize kPuzzleDesign(792, 573);

// Points of the designs, in pixels of the design's client area.
constexpr QPoint kExitButton(479 + 106 / 2, 352 + 41 / 2);   // the menu's «Выход»
constexpr QPoint kBackToChoice(672 + 89 / 2, 464 + 57 / 2);  // «Вернуться к выбору картинки»
constexpr QRect kExample(64 + 4, 56 + 4, 198 - 8, 271 - 8);  // the assembled picture beside the board

// A point of a design shown in a window's client area at `area`, fitted as
// the game fits it.
QPoint onScreen(const QRect& area, QSize design, QPoint designPoint)
{
    const StageFit fit = toolkit::fitDesign(design, area.size());
    return area.topLeft() + fit.stage.topLeft() + (QPointF(designPoint) * fit.scale).toPoint();
}

QRect onScreen(const QRect& area, QSize design, const QRect& designRect)
{
    const StageFit fit = toolkit::fitDesign(design, area.size());
    return QRect(onScreen(area, design, designRect.topLeft()), (QSizeF(designRect.size()) * fit.scale).toSize());
}

// Which of the eight pictures (1 … 8) a part of the screen shows: the one
// whose whole picture, stretched to that part, lies nearest.
int pictureShown(const QImage& shown)
{
    int best = 0;
    double nearest = 1e18;
    for (int n = 1; n <= 8; ++n) {
        QImage whole(QStringLiteral(ZERNITA_BIN_DIR "/") + layout::relativePath(layout::kPuzzlePictures[n - 1])
                     + QStringLiteral("/0.jpg"));
        if (whole.isNull())
            return -n;
        whole = whole.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
        double sum = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                sum += screen::channelDifference(shown.pixel(x, y), whole.pixel(x, y));
        if (sum < nearest) {
            nearest = sum;
            best = n;
        }
    }
    return best;
}

// Presses keys and holds them (xdotool keydown), or lets them go.
bool hold(Desktop& desktop, const QString& keys, bool down)
{
    bool ok = false;
    desktop.run(QStringLiteral("xdotool"), {down ? QStringLiteral("keydown") : QStringLiteral("keyup"), keys}, &ok);
    return ok;
}

const QString kChord = QStringLiteral("shift+ctrl+Escape");

// Under a window manager the keyboard goes to the window it made active
// (_NET_ACTIVE_WINDOW), as a click on the window would make it.
bool activate(Desktop& desktop, quint64 window)
{
    const QString id = QString::number(window);
    bool ok = false;
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id}, &ok);
    return ok && desktop.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed() == id.toLatin1();
}

// Alt+F4 to the active window, which openbox turns into the close request,
// until the window goes. A busy machine may lose the key between openbox
// and the window taking the focus; a window that stays after three requests
// refused them.
bool closeByWindowManager(Desktop& desktop, quint64 window)
{
    for (int request = 0; request < 3; ++request) {
        if (!activate(desktop, window) || !desktop.key(QStringLiteral("alt+F4")))
            return false;
        if (desktop.waitForWindowGone(window, 5000))
            return true;
    }
    return false;
}

// openbox on the desktop's display, until the guard ends it.
class WindowManager {
public:
    explicit WindowManager(Desktop& desktop)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), desktop.display());
        process_.setProcessEnvironment(environment);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        // openbox runs its start-up command once it manages the display.
        const QString ready = folder_.filePath(QStringLiteral("ready"));
        process_.start(QStringLiteral("openbox"),
                       {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
        if (!process_.waitForStarted(5000))
            return;
        QDeadlineTimer managed(15000);
        while (!QFile::exists(ready) && process_.state() == QProcess::Running && !managed.hasExpired())
            QThread::msleep(20);
        ready_ = QFile::exists(ready);
    }
    ~WindowManager()
    {
        process_.terminate();
        if (!process_.waitForFinished(3000))
            process_.kill();
    }
    bool isReady() const { return ready_; }

private:
    QTemporaryDir folder_;
    QProcess process_;
    bool ready_ = false;
};

}  // namespace

class ClassroomEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void staysOpenOnABareServerUntilTheChord();
    void closeRequestUnderAWindowManager_data();
    void closeRequestUnderAWindowManager();
    void startsWhereTheTeacherChose_data();
    void startsWhereTheTeacherChose();
};

void ClassroomEndToEndTest::staysOpenOnABareServerUntilTheChord()
{
    Desktop desktop(kScreen);
    QVERIFY(desktop.isReady());
    // As the session entry starts it: no window manager, nothing else.
    QVERIFY(desktop.launch(Desktop::gameExecutable(), {QStringLiteral("--kiosk")}));
    quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"), 30000);
    QVERIFY2(menu, desktop.describe().constData());
    QCOMPARE(desktop.geometry(menu), QRect(QPoint(), kScreen));
    QVERIFY(!desktop.waitForScreen(desktop.geometry(menu), hasDetail, 20000).isNull());

    // «Выход» does nothing: the click after it still opens the puzzle, and
    // the game is there to open it.
    const QRect menuArea = desktop.geometry(menu);
    QVERIFY(desktop.click(onScreen(menuArea, kMenuDesign, kExitButton)));
    QVERIFY(desktop.click(onScreen(menuArea, kMenuDesign, screen::kPuzzleButton)));
    const quint64 puzzle = desktop.waitForWindow(QStringLiteral("Выбери картинку"), 20000);
    QVERIFY2(puzzle, desktop.describe().constData());
    QCOMPARE(desktop.process().state(), QProcess::Running);
    const QRect area = desktop.geometry(puzzle);
    QCOMPARE(area, QRect(QPoint(), kScreen));

    // A close request is refused: the same window then opens the board.
    QVERIFY(
        !desktop.waitForScreen(onScreen(area, kPuzzleDesign, screen::kFirstChoiceFrame), hasDetail, 20000).isNull());
    QVERIFY(desktop.closeWindow(puzzle));
    QVERIFY(desktop.click(onScreen(area, kPuzzleDesign, screen::kFirstChoice)));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("Собери картинку"), 20000) == puzzle, desktop.describe().constData());

    // F11 on the board: still the full screen when the board next goes back
    // to the choice.
    QVERIFY(desktop.focus(puzzle));
    QVERIFY(desktop.key(QStringLiteral("F11")));
    QVERIFY(desktop.click(onScreen(area, kPuzzleDesign, kBackToChoice)));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("Выбери картинку"), 20000) == puzzle, desktop.describe().constData());
    QCOMPARE(desktop.geometry(puzzle), QRect(QPoint(), kScreen));

    // A short press of the chord ends nothing: Escape, which keeps its
    // meaning on the choice screen, then brings the menu, full screen.
    QVERIFY(desktop.focus(puzzle));
    QVERIFY(hold(desktop, kChord, true));
    QVERIFY(hold(desktop, kChord, false));
    QVERIFY(desktop.key(QStringLiteral("Escape")));
    menu = desktop.waitForWindow(QStringLiteral("Зернита"), 20000);
    QVERIFY2(menu, desktop.describe().constData());
    QCOMPARE(desktop.geometry(menu), QRect(QPoint(), kScreen));
    QCOMPARE(desktop.process().state(), QProcess::Running);

    // Held, it ends the game with status 0.
    QVERIFY(desktop.focus(menu));
    QVERIFY(hold(desktop, kChord, true));
    const auto letGo = qScopeGuard([&desktop] { (void)hold(desktop, kChord, false); });
    int status = -1;
    QVERIFY2(desktop.waitForExit(15000, &status), desktop.describe().constData());
    QCOMPARE(status, 0);
}

void ClassroomEndToEndTest::closeRequestUnderAWindowManager_data()
{
    QTest::addColumn<bool>("classroom");
    QTest::newRow("classroom mode refuses") << true;
    QTest::newRow("the design's game goes back to the menu") << false;
}

void ClassroomEndToEndTest::closeRequestUnderAWindowManager()
{
    QFETCH(bool, classroom);
    REQUIRE_DEVICE(!QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty(),
                   "openbox, the window manager of Alt+F4, is missing; scripts/setup.sh installs it");
    Desktop desktop(kScreen);
    QVERIFY(desktop.isReady());
    const WindowManager manager(desktop);
    QVERIFY2(manager.isReady(), "openbox did not take the display");
    QVERIFY(
        desktop.launch(Desktop::gameExecutable(), classroom ? QStringList{QStringLiteral("--kiosk")} : QStringList{}));
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"), 30000);
    QVERIFY2(menu, desktop.describe().constData());
    const QRect menuArea = desktop.geometry(menu);
    if (classroom)
        QCOMPARE(menuArea, QRect(QPoint(), kScreen));
    QVERIFY(!desktop.waitForScreen(menuArea, hasDetail, 20000).isNull());
    QVERIFY(desktop.click(onScreen(menuArea, kMenuDesign, screen::kPuzzleButton)));
    const quint64 puzzle = desktop.waitForWindow(QStringLiteral("Выбери картинку"), 20000);
    QVERIFY2(puzzle, desktop.describe().constData());
    const QRect area = desktop.geometry(puzzle);
    QVERIFY(
        !desktop.waitForScreen(onScreen(area, kPuzzleDesign, screen::kFirstChoiceFrame), hasDetail, 20000).isNull());

    // Alt+F4, which openbox turns into the close request for the active window.
    QVERIFY2(activate(desktop, puzzle), desktop.describe().constData());
    QVERIFY(desktop.key(QStringLiteral("alt+F4")));
    if (classroom) {
        QVERIFY(desktop.click(onScreen(area, kPuzzleDesign, screen::kFirstChoice)));
        QVERIFY2(desktop.waitForWindow(QStringLiteral("Собери картинку"), 20000) == puzzle,
                 desktop.describe().constData());
        QVERIFY2(activate(desktop, puzzle), desktop.describe().constData());
        QVERIFY(hold(desktop, kChord, true));
        const auto letGo = qScopeGuard([&desktop] { (void)hold(desktop, kChord, false); });
        int status = -1;
        QVERIFY2(desktop.waitForExit(15000, &status), desktop.describe().constData());
        QCOMPARE(status, 0);
        return;
    }
    // The first request may have been lost on a busy machine: ask until it goes.
    QVERIFY2(desktop.waitForWindowGone(puzzle, 10000) || closeByWindowManager(desktop, puzzle),
             desktop.describe().constData());
    const quint64 back = desktop.waitForWindow(QStringLiteral("Зернита"), 20000);
    QVERIFY2(back, desktop.describe().constData());
    // And on the menu it ends the game.
    QVERIFY(!desktop.waitForScreen(desktop.geometry(back), hasDetail, 20000).isNull());
    QVERIFY2(closeByWindowManager(desktop, back), desktop.describe().constData());
    int status = -1;
    QVERIFY2(desktop.waitForExit(15000, &status), desktop.describe().constData());
    QCOMPARE(status, 0);
}

void ClassroomEndToEndTest::startsWhereTheTeacherChose_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("picture");  // on the board, or 0

    QTest::newRow("a picture") << QStringList{"--picture", "3"} << "Собери картинку" << 3;
    QTest::newRow("the last picture, in a classroom")
        << QStringList{"--kiosk", "--picture=8"} << "Собери картинку" << 8;
    QTest::newRow("the song") << QStringList{"--song"} << "Полоучите песенку" << 0;
    // Only two pictures offered: the first frame holds the first named.
    QTest::newRow("two pictures offered") << QStringList{"--pictures", "6,2"} << "Зернита" << 6;
}

void ClassroomEndToEndTest::startsWhereTheTeacherChose()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, title);
    QFETCH(int, picture);

    Desktop desktop(kScreen);
    QVERIFY(desktop.isReady());
    QVERIFY(desktop.launch(Desktop::gameExecutable(), arguments));
    quint64 window = desktop.waitForWindow(title, 30000);
    QVERIFY2(window, desktop.describe().constData());
    QRect area = desktop.geometry(window);
    const bool classroom = arguments.contains(QStringLiteral("--kiosk"));
    if (classroom)
        QCOMPARE(area, QRect(QPoint(), kScreen));
    if (title == QStringLiteral("Зернита")) {
        QVERIFY(!desktop.waitForScreen(area, hasDetail, 20000).isNull());
        QVERIFY(desktop.click(onScreen(area, kMenuDesign, screen::kPuzzleButton)));
        window = desktop.waitForWindow(QStringLiteral("Выбери картинку"), 20000);
        QVERIFY2(window, desktop.describe().constData());
        area = desktop.geometry(window);
        // The offered pictures fill the frames from the first, in their order.
        const QRect first = onScreen(area, kPuzzleDesign, screen::kFirstChoiceFrame).adjusted(4, 4, -4, -4);
        const QImage choice = desktop.waitForScreen(first, hasDetail, 20000);
        QVERIFY(!choice.isNull());
        QCOMPARE(pictureShown(choice), 6);
        const QImage second = desktop.screenshot().copy(
            first.translated(onScreen(area, kPuzzleDesign, QPoint(184, 0)) - onScreen(area, kPuzzleDesign, QPoint())));
        QCOMPARE(pictureShown(second), 2);
        QVERIFY(desktop.click(onScreen(area, kPuzzleDesign, screen::kFirstChoice)));
        QVERIFY2(desktop.waitForWindow(QStringLiteral("Собери картинку"), 20000) == window,
                 desktop.describe().constData());
    }
    if (picture) {
        const QRect example = onScreen(area, kPuzzleDesign, kExample);
        // The board replaces the choice screen in the same window: wait
        // for the picture beside it.
        const QImage shown = desktop.waitForScreen(
            example, [picture](const QImage& part) { return hasDetail(part) && pictureShown(part) == picture; }, 20000);
        QVERIFY2(!shown.isNull(), qPrintable(QStringLiteral("the board does not show picture %1 but %2")
                                                 .arg(picture)
                                                 .arg(pictureShown(desktop.screenshot().copy(example)))));
    }

    // Leaving goes back to the menu, as it always does: the task by its
    // close box, the puzzle by its way back to the choice and Escape there.
    if (picture) {
        QVERIFY(desktop.click(onScreen(area, kPuzzleDesign, kBackToChoice)));
        QVERIFY2(desktop.waitForWindow(QStringLiteral("Выбери картинку"), 20000) == window,
                 desktop.describe().constData());
        QVERIFY(desktop.focus(window));
        QVERIFY(desktop.key(QStringLiteral("Escape")));
    } else
        QVERIFY(desktop.closeWindow(window));
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"), 20000);
    QVERIFY2(menu, desktop.describe().constData());
    QVERIFY(desktop.waitForWindowGone(window, 10000));
    int status = -1;
    if (classroom) {
        QVERIFY(desktop.focus(menu));
        QVERIFY(hold(desktop, kChord, true));
        const auto letGo = qScopeGuard([&desktop] { (void)hold(desktop, kChord, false); });
        QVERIFY2(desktop.waitForExit(15000, &status), desktop.describe().constData());
    } else {
        QVERIFY(desktop.closeWindow(menu));
        QVERIFY2(desktop.waitForExit(15000, &status), desktop.describe().constData());
    }
    QCOMPARE(status, 0);
}

QTEST_MAIN(ClassroomEndToEndTest)
#include "e2e_classroom.moc"
