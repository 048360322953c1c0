// The picture puzzle window on a screen of its own: its two screens, its
// layout, the hand cursor, the buttons and the moves made with the mouse.
#include "puzzle/BoardDoubles.h"

#include "app/Windows.h"
#include "assets/AssetPaths.h"
#include "files/CursorFile.h"
#include "files/Picture.h"
#include "puzzle/ZernitaForm.h"
#include "support/Failures.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/cells/DragDrop.h"
#include "toolkit/forms/WindowNames.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace toolkit;
using namespace puzzle;

namespace {

// Returns the whole numbers from `from` to `to`, both ends included, so range(1, 3) is {1, 2, 3};
// when `from` is greater than `to` the list is empty.
QList<int> range(int from, int to)
{
    QList<int> numbers;
    for (int n = from; n <= to; ++n)
        numbers << n;
    return numbers;
}

// Board cell `i` of the window. In the layout, cells 0 to 34 form the five-wide grid and 35 to 42
// the row of spare places.
ImageCell* p1(ZernitaForm& z, int i)
{
    return z.image(QStringLiteral("p1"), i);
}

// Choice picture `i` on the first screen; clicking one deals that picture.
ImageCell* pic1(ZernitaForm& z, int i)
{
    return z.image(QStringLiteral("pic1"), i);
}

// Only the first kBoardCells entries of CellPieces, the assembly grid, so expectations leave the
// spare places out.
QList<int> cellsOf(const ZernitaForm& z)
{
    return QList<int>(z.board().CellPieces().begin(), z.board().CellPieces().begin() + kBoardCells);
}

// Both frames and the caption must agree, so a screen switch that updates only one of them fails
// here.
bool onChoiceScreen(ZernitaForm& z)
{
    return z.frame(QStringLiteral("ErstFrame"))->isVisible() && !z.frame(QStringLiteral("GenFrame"))->isVisible()
           && z.caption() == QStringLiteral("Выбери картинку");
}

bool onBoardScreen(ZernitaForm& z)
{
    return !z.frame(QStringLiteral("ErstFrame"))->isVisible() && z.frame(QStringLiteral("GenFrame"))->isVisible()
           && z.caption() == QStringLiteral("Собери картинку");
}

// Every cell shows the piece file CellPieces names in the picture's folder,
// and nothing when it holds no piece; the example shows the whole picture.
bool showsTheBoard(ZernitaForm& z, QString* problem)
{
    // Piece 0 of a picture is its whole image: the example and the choice pictures load it, and
    // pieces 1 and up fill the cells.
    const PuzzleBoard& b = z.board();
    for (int i = 0; i < kCells; ++i) {
        const int piece = b.CellPieces()[i];
        const QImage shown = p1(z, i)->picture().toImage();
        // An empty cell must compare equal to a null QImage, so a cell that kept an old picture
        // after a move is caught.
        const QImage expected = piece ? files::loadPicture(b.pieceFile(b.PictureNo, piece)).toImage() : QImage();
        if (shown != expected) {
            *problem = QStringLiteral("cell %1 does not show piece %2").arg(i).arg(piece);
            return false;
        }
    }
    // Checks the example against PictureNo, so a deal that changed the picture without reloading
    // the example fails.
    if (z.image(QStringLiteral("primer_pic"))->picture().toImage()
        != files::loadPicture(b.pieceFile(b.PictureNo, 0)).toImage()) {
        *problem = QStringLiteral("the example is not the picture in play");
        return false;
    }
    return true;
}

// What the player sees of the board: the picture of each cell, by identity.
QList<qint64> pictureKeys(ZernitaForm& z)
{
    // cacheKey changes whenever a cell is given a new pixmap, even one with the same image, so
    // comparing these lists catches a cell that was redrawn as well as one that changed. An empty
    // cell is keyed 0.
    QList<qint64> keys;
    for (int i = 0; i < kCells; ++i)
        keys << (p1(z, i)->isEmpty() ? 0 : p1(z, i)->picture().cacheKey());
    return keys;
}

void sendMouseMove(QWidget* target)
{
    // The event goes to the widget's centre, with the global position worked out from it.
    const QPointF local = target->rect().center();
    // No button is held, so this is a hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
}

// A click delivered straight to the widget, so that its handler has run when
// the call comes back.
void sendClick(QWidget* target)
{
    // sendEvent delivers both events before returning, unlike the posted route.
    // missingPieceEndsTheProgramNamingTheFile needs this, because the failure must happen inside
    // the lambda that failureOf watches.
    const QPointF local = target->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, target->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// QTest::mouseClick presses and releases at the widget's centre.
void click(QWidget* target)
{
    QTest::mouseClick(target, Qt::LeftButton);
}

// A drag with the real pointer: the press starts it and blocks, so the moves
// and the release are queued first.
void dragWithMouse(QWidget* from, QWidget* to)
{
    // Events go to the top-level window, in window coordinates, so Qt routes them as it would for
    // real pointer input.
    QWindow* window = from->window()->windowHandle();
    const QPoint start = from->mapTo(from->window(), from->rect().center());
    const QPoint end = to->mapTo(to->window(), to->rect().center());
    // Each move is queued on a timer before the blocking press, so it fires inside the drag's
    // loop. The first move leaves the start by (10, 10); the last two reach the target just off
    // its centre and then on it.
    QTimer::singleShot(30, [=] { QTest::mouseMove(window, start + QPoint(10, 10)); });
    QTimer::singleShot(60, [=] { QTest::mouseMove(window, end + QPoint(3, 3)); });
    QTimer::singleShot(90, [=] { QTest::mouseMove(window, end); });
    // The release at 120 ms ends the drag, and only then does the press below return.
    QTimer::singleShot(120, [=] { QTest::mouseRelease(window, Qt::LeftButton, {}, end); });
    QTest::mousePress(window, Qt::LeftButton, {}, start);
}

// A finger on a touch panel, as Qt turns it into the pointer's presses and
// moves. A press on a piece starts a drag and blocks, so the rest is queued
// first; `done` is set once the finger has been lifted.
void touchDrag(QPointingDevice* panel, QWidget* from, QWidget* to, bool* done)
{
    // Same timing as dragWithMouse, but with touch point 0 of the given panel.
    QWindow* window = from->window()->windowHandle();
    const QPoint start = from->mapTo(from->window(), from->rect().center());
    const QPoint end = to->mapTo(to->window(), to->rect().center());
    *done = false;
    QTimer::singleShot(30, [=] { QTest::touchEvent(window, panel).move(0, start + QPoint(12, 12), window); });
    QTimer::singleShot(60, [=] { QTest::touchEvent(window, panel).move(0, end + QPoint(3, 3), window); });
    QTimer::singleShot(90, [=] { QTest::touchEvent(window, panel).move(0, end, window); });
    // `done` is a captured pointer, so the caller's flag must outlive the timers; each caller
    // waits on it before the next gesture.
    QTimer::singleShot(120, [=] {
        QTest::touchEvent(window, panel).release(0, end, window);
        *done = true;
    });
    // For a press on an empty cell no drag starts and this returns at once; the queued events
    // still arrive later, which is why callers wait on `done`.
    QTest::touchEvent(window, panel).press(0, start, window);
}

// What a drop on a widget brought under the piece's own type.
class PieceDropSpy : public QObject {
public:
    // The spy filters the target itself, so it sees the drop before the cell's own handler does.
    explicit PieceDropSpy(QWidget* target) { target->installEventFilter(this); }
    // Payload of the last drop under the piece MIME type; it stays empty if the drop carried none.
    QByteArray carried;
    // Counts every Drop event, whether or not the cell accepts it.
    int drops = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Drop) {
            ++drops;
            carried = static_cast<QDropEvent*>(event)->mimeData()->data(QStringLiteral("application/x-zernita-piece"));
        }
        // Returning false lets the drop go on to the cell, so the move still happens while the spy
        // watches.
        return false;
    }
};

// The design's window made as large as a full-HD screen.
void showFullHd(ZernitaForm& z)
{
    // cover() sizes the window to the 1920 by 1080 rect; the cursor and touch tests measure their
    // scaling against the normal height of 573.
    z.window()->cover(QRect(0, 0, 1920, 1080));
}

// A left press on a cell whose drag is let go over `target` (nullptr: nowhere).
void scriptedDrag(ZernitaForm& z, int source, QWidget* target)
{
    // The release script decides where the drag ends without any real pointer, so the press
    // returns with the move already made.
    DragArray::setReleaseScript([target](Cell*) { return target; });
    QTest::mousePress(p1(z, source), Qt::LeftButton);
    // Cleared at once, so later presses and real drags in the same test are not redirected.
    // cleanup clears it again in case a check fails before this line.
    DragArray::setReleaseScript({});
}

QString cursorFile()
{
    // The hand cursor file under the application folder; assets::twiceName gives its double-size
    // form.
    return assets::path(assets::appPath(), QStringLiteral("\\cursor\\h_point.cur"));
}

}  // namespace

// The forms, scripted answers and scripted random source are rebuilt for every test function in
// init and released in cleanup.
class ZernitaWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void opensOnTheChoiceScreenWithItsPictures();
    void choiceDealsAndShowsTheBoard();
    void resetThenChoiceAlwaysDealsAnew_data();
    void resetThenChoiceAlwaysDealsAnew();
    void reloadDealsTheSamePictureAgain();
    void handCursorOverTheChoicePicturesOnly();
    void leftDragMovesAPiece();
    void realPointerDragMovesAPieceAndBack();
    void aRealDragCarriesThePieceNumber();
    void otherButtonsStartNoDrag_data();
    void otherButtonsStartNoDrag();
    void letGoAnywhereButAnEmptyCellChangesNothing_data();
    void letGoAnywhereButAnEmptyCellChangesNothing();
    void lastPieceInAsksAndYesDealsAgain();
    void assembledViewAsksAndKeepsTheExample();
    void assembledViewYesDealsTheSamePictureAgain();
    void movesWithoutADragTakeTheDragsPath();
    void aFingerDragsAndTapsAtFullScreen();
    void closingReturnsToTheMenuAndKeepsTheBoardState();
    void missingPieceEndsTheProgramNamingTheFile();

private:
    ZernitaForm& openPuzzle();
    ZernitaForm& openBoard(int choice, const QList<int>& draws);

    // The set of windows for one test; resetting it destroys every form of that test.
    std::unique_ptr<FormSet> forms_;
    // Records each question the window asks and gives back the replies queued in `replies`.
    std::unique_ptr<ScriptedAnswers> answers_;
    // The random source handed to the puzzle; tests queue its deal draws with then() and count its
    // reseeds.
    ScriptedRandom random_;
    // How many times the last form was unloaded, so a test can check whether the program would
    // have ended.
    int ends_ = 0;
};

void ZernitaWindowTest::init()
{
    forms_ = std::make_unique<FormSet>();
    ends_ = 0;
    // Counts the program's end instead of quitting, so a test can assert that closing the puzzle
    // does not end it.
    forms_->setOnLastUnloaded([this] { ++ends_; });
    defineWindows(*forms_);
    answers_ = std::make_unique<ScriptedAnswers>();
    // A fresh source for each test, so a draw or reseed count from one test never carries into the
    // next.
    random_ = ScriptedRandom(3);
}

void ZernitaWindowTest::cleanup()
{
    // The draws are the test object's: a script left unused shows here.
    QVERIFY2(random_.isUsedUp(), "scripted random draws were never made");
    DragArray::setReleaseScript({});
    // The answers go before the forms, then DeferredDelete events are flushed, so widgets queued
    // for deletion are gone before the next init builds new ones.
    answers_.reset();
    forms_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ZernitaForm& ZernitaWindowTest::openPuzzle()
{
    auto& z = forms_->get<ZernitaForm>(windows::kZernita);
    // Set before load, so every deal this form makes draws from the test's script.
    z.setRandomSource(random_);
    z.load();
    z.show();
    // The result is ignored; the wait only gives the window time to be exposed before events are
    // sent.
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(z.window());
    return z;
}

ZernitaForm& ZernitaWindowTest::openBoard(int choice, const QList<int>& draws)
{
    ZernitaForm& z = openPuzzle();
    // The draws are queued before the click because choosing a picture deals at once.
    random_.then(kDealDraws, draws);
    click(pic1(z, choice));
    return z;
}

void ZernitaWindowTest::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("text");

    // Each row is tagged "name(index)", with index -1 for controls that are not in an array.
    // Positions and sizes are in twips, and `text` is the expected title, caption or label, left
    // empty for picture cells.
    auto row = [](const char* name, int index, const char* container, QRect twips, const QString& text = {}) {
        QTest::addRow("%s(%d)", name, index)
            << QString::fromLatin1(name) << index << QString::fromLatin1(container) << twips << text;
    };
    // Both screens' frames share one rect; only their visibility tells the screens apart.
    row("ErstFrame", -1, "zernita", {240, 240, 11415, 8175});
    row("GenFrame", -1, "zernita", {240, 240, 11415, 8175});
    const char* captions[]
        = {"Собака", "Цветок", "Белый медведь", "Соцветие", "Желтый цветок", "Собачки", "Пингвины", "Щенок"};
    const char* frames[] = {"picramca1(0)", "picramca1(1)", "picramca1(2)", "picramca1(3)",
                            "picramca1(4)", "picramca1(5)", "picramca1(6)", "picramca1(7)"};
    for (int i = 0; i < 8; ++i) {
        // Four choices to a row, 2760 twips apart: choice 5 sits at x = 240 + 2760 × 1 = 3000 on
        // the second row, y = 4320.
        row("picramca1", i, "ErstFrame", {240 + 2760 * (i % 4), i < 4 ? 360 : 4320, 2535, 3495},
            QString::fromUtf8(captions[i]));
        // Each choice picture is placed inside its own picramca1 frame, so its rect is relative to
        // that frame.
        row("pic1", i, frames[i], {240, 360, 2010, 2745});
    }
    row("ramka1", -1, "GenFrame", {360, 240, 3735, 4695}, QStringLiteral("Изображение, которое нужно собрать"));
    row("primer_pic", -1, "ramka1", {360, 360, 2970, 4070});
    row("lab1", -1, "GenFrame", {4560, 120, 4935, 615},
        QStringLiteral("Место для сбора изображения.  Кусочки изображения перетаскиваются с помощью мыши"));
    row("lab2", -1, "GenFrame", {360, 5160, 3855, 375}, QStringLiteral("Свободные ячейки для кусочков изображения"));
    // A five-wide grid of 975-twip cells on a 960-twip step, so neighbours overlap by 15 twips and
    // share a border. Cell 7 is at x = 4680 + 960 × 2 = 6600, y = 840 + 960 × 1 = 1800.
    for (int i = 0; i < 35; ++i)
        row("p1", i, "GenFrame", {4680 + 960 * (i % 5), 840 + 960 * (i / 5), 975, 975});
    // The eight spare places are numbered 35 to 42, four to a row: j = 5 (cell 40) is at x = 360 +
    // 960 = 1320, y = 5640 + 960 = 6600.
    for (int j = 0; j < 8; ++j)
        row("p1", 35 + j, "GenFrame", {360 + 960 * (j % 4), 5640 + 960 * (j / 4), 975, 975});
    row("AutoButton", -1, "GenFrame", {9840, 960, 1335, 735}, QStringLiteral("Посмотреть в собранном виде"));
    row("ReloadButton", -1, "GenFrame", {9840, 5760, 1335, 855}, QStringLiteral("Разложить кусочки снова"));
    row("ResetButton", -1, "GenFrame", {9840, 6720, 1335, 855}, QStringLiteral("Вернуться к выбору картинки"));
}

void ZernitaWindowTest::layout()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, container);
    QFETCH(QRect, twips);
    QFETCH(QString, text);

    ZernitaForm& z = openPuzzle();
    // Every row checks the window's size as well, so the twips-to-pixels conversion below runs at
    // the design's scale.
    QCOMPARE(z.window()->size(), QSize(792, 573));
    QWidget* w = z.control(name, index);
    QCOMPARE(w->parentWidget()->objectName(), container);
    // TwipRect::pixels converts the design's twips to pixel geometry for the comparison.
    const TwipRect rect{twips.x(), twips.y(), twips.width(), twips.height()};
    QCOMPARE(w->geometry(), rect.pixels());

    // Each text is checked on the type the control really is, so the wrong type of widget fails in
    // the branch below.
    if (auto* frame = qobject_cast<QGroupBox*>(w)) {
        QCOMPARE(frame->title(), text);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        QCOMPARE(label->text(), text);
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        QCOMPARE(button->text(), text);
    } else {
        // Anything that is not a frame, label or button must be an image cell with a plain box
        // border.
        auto* cell = qobject_cast<ImageCell*>(w);
        QVERIFY(cell);
        QCOMPARE(cell->frameStyle(), int(QFrame::Box | QFrame::Plain));
        // The choice pictures and the example are scaled; the cells show pieces at their own size.
        QCOMPARE(cell->stretch(), name != QStringLiteral("p1"));
    }
    // Only lab1 has a font size set in the design; the others are left at the window's own.
    if (name == QStringLiteral("lab1"))
        QCOMPARE(qobject_cast<QLabel*>(w)->font().pointSizeF(), 9.75);
}

void ZernitaWindowTest::opensOnTheChoiceScreenWithItsPictures()
{
    // Opening must show the choice screen with every choice picture loaded and the board
    // untouched.
    ZernitaForm& z = openPuzzle();
    QVERIFY(onChoiceScreen(z));
    for (int i = 0; i < kPictures; ++i) {
        // Each choice shows piece 0, the whole image, of its own picture.
        QCOMPARE(pic1(z, i)->picture().toImage(), files::loadPicture(z.board().pieceFile(i, 0)).toImage());
        QCOMPARE(z.board().PictureDirs[i], assets::path(z.AppPath, pictureFolder(i)));
        QVERIFY(QFileInfo(z.board().PictureDirs[i]).isDir());
    }
    QCOMPARE(z.AppPath, assets::appPath());
    for (int i = 0; i < kCells; ++i)
        QVERIFY(p1(z, i)->isEmpty());
    QVERIFY(z.image(QStringLiteral("primer_pic"))->isEmpty());
    // Zero reseeds: opening deals nothing.
    QCOMPARE(random_.reseeds, 0);
}

void ZernitaWindowTest::choiceDealsAndShowsTheBoard()
{
    // Thirty-five draws of 7 are expected to deal piece 7 into cell 0 and the other pieces in
    // order. This gives {7, 1, …, 6, 8, …, 35}, so cell i holds piece i + 1 from cell 7 on.
    ZernitaForm& z = openBoard(5, QList<int>(35, 7));
    QVERIFY(onBoardScreen(z));
    QCOMPARE(random_.reseeds, 1);
    QCOMPARE(z.board().PictureNo, 5);
    QCOMPARE(cellsOf(z), QList<int>{7} << range(1, 6) << range(8, 35));
    QString problem;
    QVERIFY2(showsTheBoard(z, &problem), qPrintable(problem));
    // A dealt board that is not yet assembled asks no question.
    QVERIFY(answers_->asked.isEmpty());
}

void ZernitaWindowTest::resetThenChoiceAlwaysDealsAnew_data()
{
    QTest::addColumn<int>("second");
    QTest::newRow("the same picture") << 2;
    QTest::newRow("another picture") << 6;
}

void ZernitaWindowTest::resetThenChoiceAlwaysDealsAnew()
{
    QFETCH(int, second);
    ZernitaForm& z = openBoard(2, QList<int>(35, 7));
    // A move before the reset, so the test can show that returning to the choices does not clear
    // the board state.
    scriptedDrag(z, 0, p1(z, 40));
    const auto played = z.board().CellPieces();

    click(z.button(QStringLiteral("ResetButton")));
    QVERIFY(onChoiceScreen(z));
    // Reset keeps the moved state, and reseeds stays 1, so going back to the choices deals
    // nothing.
    QVERIFY(z.board().CellPieces() == played);
    QCOMPARE(random_.reseeds, 1);

    // Thirty-five draws of 3 give {3, 1, 2, 4, …, 35}. The next choice must deal again even when
    // it is the same picture.
    random_.then(kDealDraws, QList<int>(35, 3));
    click(pic1(z, second));
    QVERIFY(onBoardScreen(z));
    QCOMPARE(random_.reseeds, 2);
    QCOMPARE(z.board().PictureNo, second);
    QCOMPARE(cellsOf(z), (QList<int>{3, 1, 2} << range(4, 35)));
    QString problem;
    QVERIFY2(showsTheBoard(z, &problem), qPrintable(problem));
}

void ZernitaWindowTest::reloadDealsTheSamePictureAgain()
{
    ZernitaForm& z = openBoard(3, QList<int>(35, 7));
    // Piece 5 is moved off the board so the deal below starts from a changed state.
    scriptedDrag(z, 4, p1(z, 35));
    const qint64 example = z.image(QStringLiteral("primer_pic"))->picture().cacheKey();

    random_.then(kDealDraws, QList<int>(35, 12));
    click(z.button(QStringLiteral("ReloadButton")));
    QVERIFY(onBoardScreen(z));
    // Reload reseeds and deals again for PictureNo 3; with draws of 12, piece 12 lands in cell 0.
    QCOMPARE(random_.reseeds, 2);
    QCOMPARE(z.board().PictureNo, 3);
    QCOMPARE(cellsOf(z), QList<int>{12} << range(1, 11) << range(13, 35));
    // The example gets a new pixmap on reload even though the picture is the same.
    QVERIFY(z.image(QStringLiteral("primer_pic"))->picture().cacheKey() != example);
    QString problem;
    QVERIFY2(showsTheBoard(z, &problem), qPrintable(problem));
}

void ZernitaWindowTest::handCursorOverTheChoicePicturesOnly()
{
    ZernitaForm& z = openPuzzle();
    for (int i = 0; i < kPictures; ++i)
        QVERIFY(!pic1(z, i)->hasCustomPointer());

    // Two hover moves over choice 3; afterwards only that picture may carry the custom pointer.
    sendMouseMove(pic1(z, 3));
    sendMouseMove(pic1(z, 3));
    for (int i = 0; i < kPictures; ++i)
        QCOMPARE(pic1(z, i)->hasCustomPointer(), i == 3);
    const QCursor hand = files::loadCursor(cursorFile());
    // Both the image and the hot spot must match the file, or the pointer would click off the
    // finger's tip.
    QCOMPARE(pic1(z, 3)->cursor().pixmap().toImage(), hand.pixmap().toImage());
    QCOMPARE(pic1(z, 3)->cursor().hotSpot(), hand.hotSpot());

    // At full HD the hand grows with the window, drawn from its double-size
    // form, and points with the same spot of the finger.
    showFullHd(z);
    // At full HD the scale is 1080 / 573 ≈ 1.885. Both the pixmap's size and its hot spot are
    // multiplied by it and rounded.
    const double scale = 1080.0 / 573.0;
    const QCursor big = pic1(z, 3)->cursor();
    QCOMPARE(big.pixmap().size(), (QSizeF(hand.pixmap().size()) * scale).toSize());
    QCOMPARE(big.hotSpot(), (QPointF(hand.hotSpot()) * scale).toPoint());
    // The larger cursor is drawn from a file twice the normal size, which the next check confirms.
    const QImage twice = files::loadCursor(assets::twiceName(cursorFile())).pixmap().toImage();
    QCOMPARE(twice.size(), hand.pixmap().size() * 2);
    // Leaving full screen must bring back the normal-size hand.
    z.window()->setFullScreen(false);
    QCOMPARE(pic1(z, 3)->cursor().pixmap().toImage(), hand.pixmap().toImage());

    // The board: its cells, buttons, labels and frames keep the standard pointer.
    random_.then(kDealDraws, QList<int>(35, 7));
    click(pic1(z, 0));
    for (int i = 0; i < kCells; ++i)
        sendMouseMove(p1(z, i));
    sendMouseMove(z.window());
    // WA_SetCursor is the attribute Qt sets when a widget is given its own cursor; only the choice
    // pictures may have it.
    for (QWidget* w : z.window()->findChildren<QWidget*>()) {
        if (!w->objectName().startsWith(QStringLiteral("pic1(")))
            QVERIFY2(!w->testAttribute(Qt::WA_SetCursor), qPrintable(w->objectName()));
    }

    // A new load starts again from the standard pointer.
    z.unload();
    forms_->named(windows::kOneForm).unload();
    ZernitaForm& again = openPuzzle();
    for (int i = 0; i < kPictures; ++i)
        QVERIFY(!pic1(again, i)->hasCustomPointer());
}

void ZernitaWindowTest::leftDragMovesAPiece()
{
    ZernitaForm& z = openBoard(1, QList<int>(35, 7));
    // The piece's pixmap must travel with it: the destination shows the same cacheKey and not a
    // reload.
    const qint64 moved = p1(z, 0)->picture().cacheKey();
    scriptedDrag(z, 0, p1(z, 38));
    QVERIFY(p1(z, 0)->isEmpty());
    QCOMPARE(p1(z, 38)->picture().cacheKey(), moved);
    QCOMPARE(z.board().CellPieces()[38], 7);
    QCOMPARE(z.board().CellPieces()[0], 0);
    // DropIndex records the cell the last move landed in.
    QCOMPARE(z.board().DropIndex, 38);

    // The same piece goes back to cell 0, so any lost piece image shows up in showsTheBoard.
    scriptedDrag(z, 38, p1(z, 0));
    QCOMPARE(z.board().CellPieces()[0], 7);
    QCOMPARE(z.board().CellPieces()[38], 0);
    QString problem;
    QVERIFY2(showsTheBoard(z, &problem), qPrintable(problem));
}

void ZernitaWindowTest::realPointerDragMovesAPieceAndBack()
{
    ZernitaForm& z = openBoard(0, QList<int>(35, 7));
    // With draws of 7, cell 12 holds piece 13: from cell 7 on, cell i holds i + 1.
    QCOMPARE(z.board().CellPieces()[12], 13);
    dragWithMouse(p1(z, 12), p1(z, 41));
    QCOMPARE(z.board().CellPieces()[41], 13);
    QCOMPARE(z.board().CellPieces()[12], 0);
    QVERIFY(p1(z, 12)->isEmpty());

    // Onto an occupied cell, refused while moving and at the drop; onto a
    // button and onto the example, which take no drops.
    const auto before = z.board().CellPieces();
    const auto keys = pictureKeys(z);
    // Onto cell 13, which is occupied. The three refused drags must leave the board, its pictures
    // and DropIndex as the successful drag left them.
    dragWithMouse(p1(z, 41), p1(z, 13));
    dragWithMouse(p1(z, 41), z.button(QStringLiteral("AutoButton")));
    dragWithMouse(p1(z, 41), z.image(QStringLiteral("primer_pic")));
    QVERIFY(z.board().CellPieces() == before);
    QCOMPARE(pictureKeys(z), keys);
    QCOMPARE(z.board().DropIndex, 41);
    QVERIFY(answers_->asked.isEmpty());

    // Back into cell 12, now empty, so this move is accepted.
    dragWithMouse(p1(z, 41), p1(z, 12));
    QCOMPARE(z.board().CellPieces()[12], 13);
    QCOMPARE(z.board().CellPieces()[41], 0);
    QString problem;
    QVERIFY2(showsTheBoard(z, &problem), qPrintable(problem));
}

// A real drag carries the piece's number and its cell ("piece cell") in a
// type of its own, and the drop makes its move from them.
void ZernitaWindowTest::aRealDragCarriesThePieceNumber()
{
    ZernitaForm& z = openBoard(0, QList<int>(35, 7));
    // The spy is put on the destination before the drag, so it sees the one drop that lands there.
    PieceDropSpy spy(p1(z, 41));
    dragWithMouse(p1(z, 12), p1(z, 41));
    QCOMPARE(spy.drops, 1);
    // The payload is the piece number, a space, then the source cell: piece 13 from cell 12.
    QCOMPARE(spy.carried, QByteArray("13 12"));
    QCOMPARE(z.board().CellPieces()[41], 13);
    QCOMPARE(z.board().CellPieces()[12], 0);
}

void ZernitaWindowTest::otherButtonsStartNoDrag_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("drags");
    QTest::newRow("left") << Qt::LeftButton << true;
    QTest::newRow("right") << Qt::RightButton << false;
    QTest::newRow("middle") << Qt::MiddleButton << false;
}

void ZernitaWindowTest::otherButtonsStartNoDrag()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, drags);
    ZernitaForm& z = openBoard(4, QList<int>(35, 7));
    int drops = 0;
    // The script counts how often a drag reaches its release, so a drag that never started leaves
    // it at 0.
    DragArray::setReleaseScript([&](Cell*) {
        ++drops;
        return p1(z, 36);
    });
    // For the left button the press runs the whole scripted drag; for the others the release below
    // ends a plain click.
    QTest::mousePress(p1(z, 20), button);
    QTest::mouseRelease(p1(z, 20), button);
    QCOMPARE(drops, drags ? 1 : 0);
    QCOMPARE(z.board().CellPieces()[36] != 0, drags);
    QCOMPARE(p1(z, 20)->isEmpty(), drags);
}

void ZernitaWindowTest::letGoAnywhereButAnEmptyCellChangesNothing_data()
{
    QTest::addColumn<QString>("where");
    for (const char* where :
         {"AutoButton", "ReloadButton", "ResetButton", "primer_pic", "lab1", "lab2", "ramka1", "GenFrame", "window",
          "nowhere", "occupied cell", "the source itself", "a choice picture", "the menu"})
        QTest::newRow(where) << QString::fromLatin1(where);
}

void ZernitaWindowTest::letGoAnywhereButAnEmptyCellChangesNothing()
{
    QFETCH(QString, where);
    ZernitaForm& z = openBoard(7, QList<int>(35, 7));
    // The first move sets DropIndex to 35, so a refused drop that changed DropIndex would be seen.
    scriptedDrag(z, 0, p1(z, 35));  // DropIndex now names a cell, as after any move
    QCOMPARE(z.board().DropIndex, 35);

    QWidget* target = nullptr;
    if (where == QStringLiteral("window"))
        target = z.window();
    else if (where == QStringLiteral("occupied cell"))
        target = p1(z, 9);
    else if (where == QStringLiteral("the source itself"))
        target = p1(z, 8);
    else if (where == QStringLiteral("a choice picture"))
        target = pic1(z, 0);
    else if (where == QStringLiteral("the menu")) {
        // The menu is loaded only for this row, to give a drop target in another window.
        Form& menu = forms_->named(windows::kOneForm);
        menu.load();
        target = menu.image(QStringLiteral("i2"), 1);
    } else if (where != QStringLiteral("nowhere"))
        target = z.control(where);

    const auto pieces = z.board().CellPieces();
    const auto keys = pictureKeys(z);
    // `target` stays nullptr for "nowhere", which the script treats as letting go over no widget.
    scriptedDrag(z, 8, target);
    QVERIFY(z.board().CellPieces() == pieces);
    QCOMPARE(pictureKeys(z), keys);
    QCOMPARE(z.board().DropIndex, 35);
    QVERIFY(answers_->asked.isEmpty());
    // No question and no new deal: none of these targets may count as a move.
    QCOMPARE(random_.reseeds, 1);
    QVERIFY(onBoardScreen(z));
}

void ZernitaWindowTest::lastPieceInAsksAndYesDealsAgain()
{
    // The draws 1 to 34 then 1 are expected to deal the picture already assembled, and AllRight is
    // true at once. Even so, no question is asked until a move is made.
    ZernitaForm& z = openBoard(2, range(1, 34) << 1);
    QVERIFY(z.board().AllRight);
    QVERIFY(answers_->asked.isEmpty());
    // Piece 35 out to spare place 42 and back into cell 34; only the move that completes the
    // picture asks.
    scriptedDrag(z, 34, p1(z, 42));
    scriptedDrag(z, 42, p1(z, 34));
    QCOMPARE(answers_->asked.size(), 1);
    QCOMPARE(answers_->asked[0].prompt,
             QStringLiteral("Картинка собрана верно. Хотите собрать эту картинку еще один раз?"));
    QCOMPARE(answers_->asked[0].title, QStringLiteral("Зернита"));
    QCOMPARE(answers_->asked[0].defaultButton, DefaultButton::No);
    // No Yes is queued for the first question, and reseeds stays 1, so the board is not dealt
    // again.
    QCOMPARE(random_.reseeds, 1);

    answers_->replies = {Answer::Yes};
    const qint64 example = z.image(QStringLiteral("primer_pic"))->picture().cacheKey();
    random_.then(kDealDraws, QList<int>(35, 30));
    // Now the reply is Yes: completing the picture again deals anew, and with draws of 30 piece 30
    // lands in cell 0.
    scriptedDrag(z, 0, p1(z, 39));
    scriptedDrag(z, 39, p1(z, 0));
    QCOMPARE(answers_->asked.size(), 2);
    QCOMPARE(random_.reseeds, 2);
    QVERIFY(onBoardScreen(z));
    QCOMPARE(cellsOf(z), QList<int>{30} << range(1, 29) << range(31, 35));
    QVERIFY(z.image(QStringLiteral("primer_pic"))->picture().cacheKey() != example);
    QString problem;
    QVERIFY2(showsTheBoard(z, &problem), qPrintable(problem));
}

void ZernitaWindowTest::assembledViewAsksAndKeepsTheExample()
{
    ZernitaForm& z = openBoard(6, QList<int>(35, 7));
    scriptedDrag(z, 3, p1(z, 37));
    const qint64 example = z.image(QStringLiteral("primer_pic"))->picture().cacheKey();

    // The assembled view puts every piece in its place and asks the same question, with No as the
    // default.
    click(z.button(QStringLiteral("AutoButton")));
    QCOMPARE(answers_->asked.size(), 1);
    QCOMPARE(answers_->asked[0].defaultButton, DefaultButton::No);
    QCOMPARE(cellsOf(z), range(1, 35));
    // The example keeps its pixmap: the board was assembled, not dealt.
    QCOMPARE(z.image(QStringLiteral("primer_pic"))->picture().cacheKey(), example);
    QString problem;
    QVERIFY2(showsTheBoard(z, &problem), qPrintable(problem));

    // The assembled board plays on: a piece out and back asks again.
    scriptedDrag(z, 17, p1(z, 35));
    QCOMPARE(answers_->asked.size(), 1);
    scriptedDrag(z, 35, p1(z, 17));
    QCOMPARE(answers_->asked.size(), 2);
    QVERIFY(onBoardScreen(z));
}

void ZernitaWindowTest::assembledViewYesDealsTheSamePictureAgain()
{
    ZernitaForm& z = openBoard(6, QList<int>(35, 7));
    const qint64 example = z.image(QStringLiteral("primer_pic"))->picture().cacheKey();
    // Queued before the click, so the question that AutoButton asks is answered Yes at once.
    answers_->replies = {Answer::Yes};
    random_.then(kDealDraws, QList<int>(35, 3));
    click(z.button(QStringLiteral("AutoButton")));

    QCOMPARE(answers_->asked.size(), 1);
    QCOMPARE(random_.reseeds, 2);
    QCOMPARE(z.board().PictureNo, 6);
    QCOMPARE(cellsOf(z), (QList<int>{3, 1, 2} << range(4, 35)));
    // The new deal for picture 6 with draws of 3 is not assembled, so AllRight is cleared.
    QVERIFY(!z.board().AllRight);
    QVERIFY(z.image(QStringLiteral("primer_pic"))->picture().cacheKey() != example);
    QString problem;
    QVERIFY2(showsTheBoard(z, &problem), qPrintable(problem));
}

// The move a key or a click makes: the same list of moves, played once with
// drags and once through the window's move, ends in the same boards and asks
// the same question after the move that completes the picture.
void ZernitaWindowTest::movesWithoutADragTakeTheDragsPath()
{
    // From the assembled deal: 35 to 42, 1 to 41, 1 into cell 34, 35 into cell 0, cell 5 onto the
    // occupied cell 6 (refused), 35 to 42, 1 back to 0, 35 back to 34. Only this last move
    // completes the picture.
    const QList<std::pair<int, int>> moves = {{34, 42}, {0, 41}, {41, 34}, {42, 0}, {5, 6}, {0, 42}, {34, 0}, {42, 34}};
    ZernitaForm& z = openBoard(2, range(1, 34) << 1);
    // boards[1] collects the states after each drag, and boards[0] those after each movePiece.
    QList<QList<int>> boards[2];
    // The drags run first. Before the movePiece round, the board is dealt again with the same
    // draws so both rounds start alike.
    for (int byDrag = 1; byDrag >= 0; --byDrag) {
        if (!byDrag) {
            random_.then(kDealDraws, range(1, 34) << 1);
            click(z.button(QStringLiteral("ReloadButton")));
        }
        const qsizetype askedBefore = answers_->asked.size();
        for (const auto& [from, to] : moves) {
            if (byDrag)
                scriptedDrag(z, from, p1(z, to));
            else
                z.movePiece(from, to);
            boards[byDrag] << QList<int>(z.board().CellPieces().begin(), z.board().CellPieces().end());
            QString problem;
            QVERIFY2(showsTheBoard(z, &problem), qPrintable(problem));
        }
        // Exactly one question in each round, after the last move.
        QCOMPARE(answers_->asked.size() - askedBefore, 1);
    }
    QCOMPARE(boards[0], boards[1]);
    QCOMPARE(cellsOf(z), range(1, 35));
}

void ZernitaWindowTest::aFingerDragsAndTapsAtFullScreen()
{
    ZernitaForm& z = openBoard(0, QList<int>(35, 7));
    showFullHd(z);
    // At full HD each cell is wider than 100 pixels.
    QVERIFY(p1(z, 12)->width() > 100);  // a piece as wide as a child's fingertip needs
    // Qt keeps a test's touch device to the end: one for the whole program.
    static QPointingDevice* const panel = QTest::createTouchDevice();

    // Dragged by a finger from the board into a spare place.
    bool lifted = false;
    // Piece 13 is dragged by one touch point from cell 12 to spare place 41.
    touchDrag(panel, p1(z, 12), p1(z, 41), &lifted);
    QTRY_VERIFY(lifted);
    QCOMPARE(z.board().CellPieces()[41], 13);
    QCOMPARE(z.board().CellPieces()[12], 0);

    // And back by two taps: one on the piece, one on its empty place.
    touchDrag(panel, p1(z, 41), p1(z, 41), &lifted);
    QTRY_VERIFY(lifted);
    touchDrag(panel, p1(z, 12), p1(z, 12), &lifted);
    QTRY_VERIFY(lifted);
    // QTRY_COMPARE waits, because the tap's move may land after the `done` flag is set.
    QTRY_COMPARE(z.board().CellPieces()[12], 13);
    QCOMPARE(z.board().CellPieces()[41], 0);
    QString problem;
    QVERIFY2(showsTheBoard(z, &problem), qPrintable(problem));
}

void ZernitaWindowTest::closingReturnsToTheMenuAndKeepsTheBoardState()
{
    ZernitaForm& z = openBoard(5, QList<int>(35, 7));
    scriptedDrag(z, 6, p1(z, 40));
    const PuzzleBoard before = z.board();

    // Closing the window must unload the puzzle and show the menu, not end the program.
    z.window()->close();
    QVERIFY(!z.isLoaded());
    Form& menu = forms_->named(windows::kOneForm);
    QVERIFY(menu.isLoaded());
    QVERIFY(menu.isVisible());
    QCoreApplication::processEvents();
    // Posted events run first, so a late end of the program would still be counted.
    QCOMPARE(ends_, 0);

    const PuzzleBoard& after = z.board();
    QVERIFY(after.CellPieces() == before.CellPieces());
    QVERIFY(after.PieceDeck() == before.PieceDeck());
    QCOMPARE(after.MatchCount, before.MatchCount);
    QCOMPARE(after.AllRight, before.AllRight);
    QCOMPARE(after.PictureNo, before.PictureNo);
    QCOMPARE(after.DropIndex, 40);

    // Back from the menu: the choice screen, empty cells, the old state kept
    // until the next choice deals anew.
    menu.unload();
    // openPuzzle returns the same form object, so its board state has lasted through the unload.
    ZernitaForm& again = openPuzzle();
    QCOMPARE(&again, &z);
    QVERIFY(onChoiceScreen(z));
    for (int i = 0; i < kCells; ++i)
        QVERIFY(p1(z, i)->isEmpty());
    // The cells look empty, but CellPieces still holds the old state until a choice deals anew.
    QVERIFY(z.board().CellPieces() == before.CellPieces());
    QCOMPARE(z.board().DropIndex, 40);

    random_.then(kDealDraws, QList<int>(35, 2));
    click(pic1(z, 1));
    // With draws of 2, piece 2 lands in cell 0, so the old moves are gone.
    QCOMPARE(cellsOf(z), (QList<int>{2, 1} << range(3, 35)));
    QString problem;
    QVERIFY2(showsTheBoard(z, &problem), qPrintable(problem));
}

void ZernitaWindowTest::missingPieceEndsTheProgramNamingTheFile()
{
    // A picture folder with the whole picture but no pieces.
    QTemporaryDir dir;
    ZernitaForm& z = openPuzzle();
    // Only piece 0 is copied, so the first piece the deal loads is missing.
    QVERIFY(QFile::copy(z.board().pieceFile(4, 0), dir.filePath(QStringLiteral("0.jpg"))));
    // The trailing separator is needed because PictureDirs entries are used with a separator at
    // their end.
    z.board().PictureDirs[4] = QDir::toNativeSeparators(dir.path()) + QDir::separator();

    random_.then(kDealDraws, QList<int>(35, 7));
    // sendClick makes the failure happen inside the lambda that failureOf runs.
    const QString said = failureOf([&] { sendClick(pic1(z, 4)); });
    // Marks the queued deal draws as spent, which cleanup's isUsedUp check needs.
    random_.drawnInAChildProcess();
    // With draws of 7, piece 7 lands in cell 0, so the message must name 7.jpg in the temporary
    // folder.
    QVERIFY2(said.contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("7.jpg")))), qPrintable(said));
}

QTEST_MAIN(ZernitaWindowTest)
#include "test_zernita_window.moc"
