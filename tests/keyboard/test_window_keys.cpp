// The windows played without dragging: by keys, by single clicks and by a
// screen reader's press, each through the move a drop makes.
#include "keyboard/KeyPlan.h"
#include "puzzle/BoardDoubles.h"
#include "task/TaskWindow.h"

#include "game/CellNames.h"
#include "puzzle/ZernitaForm.h"
#include "task/StoryCaptions.h"
#include "toolkit/access/Announcer.h"
#include "toolkit/cells/CellKeys.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

using namespace toolkit;

namespace {

// The exact questions the games ask when finished, compared with the prompts ScriptedAnswers
// collects.
const QString kPuzzleDone = QStringLiteral("Картинка собрана верно. Хотите собрать эту картинку еще один раз?");
const QString kPictureDone = QStringLiteral("Картинка собрана верно. Идем к следующей?");
const QString kSongDone = QStringLiteral("Молодец, песенка составлена верно. Ты можешь ее послушать!");

// Types keys as KeyPlan names them to whatever holds the focus; false when
// nothing does, or at a key with no such name (naming it), which would
// otherwise go out as no key at all.
bool type(const QStringList& keys)
{
    // Names as KeyPlan writes them; shift+Tab is handled apart because it needs a modifier.
    static const QHash<QString, Qt::Key> kKeys = {
        {"Tab", Qt::Key_Tab},       {"Home", Qt::Key_Home},     {"End", Qt::Key_End},     {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down},     {"Left", Qt::Key_Left},     {"Right", Qt::Key_Right}, {"space", Qt::Key_Space},
        {"Return", Qt::Key_Return}, {"Escape", Qt::Key_Escape},
    };
    for (const QString& key : keys) {
        // Looked up anew for every key, since a key such as Tab or Return can move the focus or
        // change the window.
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return false;
        const auto named = kKeys.constFind(key);
        if (key == QStringLiteral("shift+Tab")) {
            QTest::keyClick(focus, Qt::Key_Tab, Qt::ShiftModifier);
        } else if (named != kKeys.cend()) {
            QTest::keyClick(focus, *named);
        } else {
            qWarning("no key is called \"%s\"", qPrintable(key));
            return false;
        }
    }
    return true;
}

// Keys reach only the active window; false when it does not become active within
// qWaitForWindowActive's wait.
bool activate(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// The widgets Tab visits from the focus, once round.
QList<QWidget*> tabRound(int steps)
{
    // Each entry is the focus after one more Tab; if nothing holds the focus, type sends nothing
    // and a null pointer is recorded, which callers check.
    QList<QWidget*> visited;
    for (int i = 0; i < steps; ++i) {
        type({QStringLiteral("Tab")});
        visited << QApplication::focusWidget();
    }
    return visited;
}

QAccessibleActionInterface* pressOf(QWidget* cell)
{
    // Null when the cell has no accessible interface or the interface offers no actions.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(cell);
    return reader ? reader->actionInterface() : nullptr;
}

QString nameOf(QWidget* cell)
{
    // Assumes the widget has an accessible interface.
    return QAccessible::queryAccessibleInterface(cell)->text(QAccessible::Name);
}

// What a window's announcer says, each time it is shown anew: what a
// screen reader speaks as it appears.
class Heard : public QObject {
public:
    // Filters the announcer itself, so only its own events are seen.
    explicit Heard(QWidget* window) : announcer_(Announcer::of(window)) { announcer_->installEventFilter(this); }
    // Returns what was heard since the last take and starts afresh.
    QStringList take() { return std::exchange(lines_, {}); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Text is taken only when the announcer is shown, so each showing counts once, and text
        // changed while it stays shown is not recorded.
        if (event->type() == QEvent::Show)
            lines_ << announcer_->text();
        // Never swallows the event, so the announcer shows as it would without the test.
        return false;
    }

private:
    Announcer* announcer_;
    QStringList lines_;
};

// The focus changes a key brings, each widget that took the focus in turn:
// a screen reader hears every one, the last one last.
class FocusTrail : public QObject {
public:
    // Installed on the application, so focus changes in every window are seen.
    FocusTrail() { qApp->installEventFilter(this); }
    // Returns the widgets gathered since the last take and starts afresh.
    QList<QObject*> take() { return std::exchange(trail_, {}); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only widgets are recorded; FocusIn goes to the widget that gains the focus.
        if (event->type() == QEvent::FocusIn && watched->isWidgetType())
            trail_ << watched;
        return false;
    }

private:
    QList<QObject*> trail_;
};

// The picture puzzle on its board screen with a scripted deal.
class Puzzle {
public:
    explicit Puzzle(const QList<int>& draws)
    {
        // The random source is set before load and show, and the deal's draws are queued
        // afterwards, before any picture is chosen.
        defineWindows(forms);
        z().setRandomSource(random);
        z().load();
        z().show();
        random.then(kDealDraws, draws);
    }
    // A release script left by a drag test would otherwise steer the next test's presses.
    ~Puzzle() { DragArray::setReleaseScript({}); }

    ZernitaForm& z() { return forms.get<ZernitaForm>(windows::kZernita); }
    ImageCell* p1(int i) { return z().image(QStringLiteral("p1"), i); }
    ImageCell* pic1(int i) { return z().image(QStringLiteral("pic1"), i); }
    std::vector<int> pieces()
    {
        // Copied out, so a comparison sees the pieces as they were when taken.
        const auto& all = z().board().CellPieces();
        return std::vector<int>(all.begin(), all.end());
    }
    // Chooses the picture with the keys, from the first choice picture.
    bool chooseByKeys(int choice)
    {
        if (!activate(z().window()))
            return false;
        pic1(0)->setFocus();
        QStringList keys{QStringLiteral("Home")};
        // The choice pictures lie in rows of four: choice 5 is Home, one Right, one Down.
        for (int i = 0; i < choice % 4; ++i)
            keys << QStringLiteral("Right");
        if (choice >= 4)
            keys << QStringLiteral("Down");
        // True only if every key reached a focused widget and the board frame shows after Return.
        return type(keys << QStringLiteral("Return")) && z().frame(QStringLiteral("GenFrame"))->isVisible();
    }
    void play(const std::vector<std::pair<int, int>>& moves)
    {
        KeyPlanner planner(puzzleAreas());
        for (auto [from, to] : moves)
            QVERIFY(type(planner.move(from, to)));
    }

    ScriptedAnswers answers;
    ScriptedRandom random{3};
    FormSet forms;
};

// Picture 7 dealt as 7 1 2 … 6 8 … 35: a few moves put it right.
const QList<int> kSevenFirst(35, 7);

}  // namespace

class WindowKeysTest : public QObject {
    Q_OBJECT
private slots:
    // TaskGame::settle runs after every test function, between one test's windows and the next.
    void cleanup() { TaskGame::settle(); }

    void keysChooseAPictureAndEscapeGoesBack();
    void focusRingShowsOnlyWhileKeysAreUsed();
    void returnPressesAFocusedButton();
    void keysAndDragsEndInTheSameState();
    void twoClicksMoveAPiece();
    void puzzleSolvedByKeysIsPraised();
    void puzzleFocusVisitsOnlyTheBoardScreen();
    void screenReaderHearsAndMovesPieces();
    void everyMoveIsAnnounced();
    void tabFromTheButtonsFocusesOnlyTheCursorCell_data();
    void tabFromTheButtonsFocusesOnlyTheCursorCell();
    void cupSolvedByKeysTakesTheCupStep();
    void coveredSongStageTakesNoFocus();
    void coveredSongStageIsNotShowingToAReader();
    void songArrangedByKeysIsPraised();
    void lineCarriedToThePicturesGoesBack();
};

void WindowKeysTest::keysChooseAPictureAndEscapeGoesBack()
{
    Puzzle puzzle(kSevenFirst);
    QVERIFY(puzzle.chooseByKeys(5));
    QCOMPARE(puzzle.z().board().PictureNo, 5);
    QCOMPARE(puzzle.z().caption(), QStringLiteral("Собери картинку"));
    // The focus went with the screen, onto the board.
    QCOMPARE(QApplication::focusWidget(), puzzle.p1(0));

    // Reset leaves the board screen; Escape on a choice picture then closes the puzzle and shows
    // the first form.
    puzzle.z().button(QStringLiteral("ResetButton"))->click();
    puzzle.pic1(2)->setFocus();
    QVERIFY(type({QStringLiteral("Escape")}));
    // Lets what the Escape set off be handled before the windows are checked.
    QCoreApplication::processEvents();
    QVERIFY(!puzzle.z().isLoaded());
    QVERIFY(puzzle.forms.named(windows::kOneForm).isVisible());
}

void WindowKeysTest::focusRingShowsOnlyWhileKeysAreUsed()
{
    Puzzle puzzle(kSevenFirst);
    QVERIFY(puzzle.chooseByKeys(0));
    QVERIFY(showsFocusRing(puzzle.p1(0)));
    const QImage ringed = puzzle.p1(0)->grab().toImage();

    // A click takes the ring away, so the mouse player sees the board as before.
    dragTo(puzzle.p1(7), puzzle.p1(7));
    QVERIFY(puzzle.p1(7)->hasFocus());
    QVERIFY(!showsFocusRing(puzzle.p1(7)));
    // Escape puts back the piece the click took, and a key brings the ring back.
    QVERIFY(type({QStringLiteral("Escape")}));
    QVERIFY(showsFocusRing(puzzle.p1(7)));
    QVERIFY(type({QStringLiteral("Home")}));
    // Back on cell 0, the cell looks exactly as it did when first ringed.
    QCOMPARE(puzzle.p1(0)->grab().toImage(), ringed);
    // A click beside the cells at (5, 5) hides the ring again.
    QTest::mouseClick(puzzle.z().window(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(puzzle.p1(0)->grab().toImage() != ringed);
}

void WindowKeysTest::returnPressesAFocusedButton()
{
    Puzzle puzzle(kSevenFirst);
    QVERIFY(puzzle.chooseByKeys(0));
    const int reseeds = puzzle.random.reseeds;
    // From the spare cells Tab goes on to the buttons: the assembled view,
    // then a new deal.
    QVERIFY(type({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab")}));
    // Three Tabs from board cell 0 go to the spare cells, to AutoButton, then to ReloadButton.
    QCOMPARE(QApplication::focusWidget(), puzzle.z().button(QStringLiteral("ReloadButton")));
    QVERIFY(type({QStringLiteral("Return")}));
    // Return on ReloadButton deals anew, which reseeds the scripted random source once.
    QCOMPARE(puzzle.random.reseeds, reseeds + 1);
}

void WindowKeysTest::keysAndDragsEndInTheSameState()
{
    // The moves use spare cells 35, 39 and 42 as stops; the same list is played by drags and by
    // keys.
    const std::vector<std::pair<int, int>> moves = {{0, 35}, {7, 42}, {35, 7}, {12, 0}, {42, 12}, {1, 39}};

    // One window at a time: the keys go to the active one.
    std::vector<int> piecesByDrags;
    QList<bool> emptyByDrags;
    int dropByDrags = -1;
    {
        Puzzle byDrags(kSevenFirst);
        QTest::mouseClick(byDrags.pic1(4), Qt::LeftButton);
        for (auto [from, to] : moves) {
            // The release script names the drop cell, so a press on the source completes a whole
            // drag to it; to is captured by value so each script keeps its own target.
            DragArray::setReleaseScript([&, to = to](Cell*) { return byDrags.p1(to); });
            QTest::mousePress(byDrags.p1(from), Qt::LeftButton);
        }
        DragArray::setReleaseScript({});
        piecesByDrags = byDrags.pieces();
        // Empty flags and DropIndex are compared too, so the keys must leave the cells' shown
        // state and the last drop as the drags do.
        for (int i = 0; i < puzzle::kCells; ++i)
            emptyByDrags << byDrags.p1(i)->isEmpty();
        dropByDrags = byDrags.z().board().DropIndex;
    }
    // Settles between the two windows, as cleanup does between tests.
    TaskGame::settle();

    Puzzle byKeys(kSevenFirst);
    // The keyed window chooses picture 4 with the keys, the dragged one with a click on pic1(4).
    QVERIFY(byKeys.chooseByKeys(4));
    byKeys.play(moves);
    QCOMPARE(byKeys.pieces(), piecesByDrags);
    for (int i = 0; i < puzzle::kCells; ++i)
        QCOMPARE(byKeys.p1(i)->isEmpty(), emptyByDrags[i]);
    QCOMPARE(int(byKeys.z().board().DropIndex), dropByDrags);
}

void WindowKeysTest::twoClicksMoveAPiece()
{
    Puzzle puzzle(kSevenFirst);
    QTest::mouseClick(puzzle.pic1(3), Qt::LeftButton);
    const std::vector<int> before = puzzle.pieces();
    // A press let go on its own cell is a click: the first takes the piece,
    // the second, on an empty cell, puts it there.
    dragTo(puzzle.p1(10), puzzle.p1(10));
    // One click holds the piece without moving it.
    QVERIFY(puzzle.p1(10)->isHeld());
    QCOMPARE(puzzle.pieces(), before);
    dragTo(puzzle.p1(38), puzzle.p1(38));
    QVERIFY(!puzzle.p1(10)->isHeld());
    QCOMPARE(puzzle.pieces()[38], before[10]);
    QCOMPARE(puzzle.pieces()[10], 0);
    QVERIFY(puzzle.p1(10)->isEmpty());
    QVERIFY(!puzzle.p1(38)->isEmpty());

    // A click on an occupied cell keeps the piece in hand; one beside the
    // cells puts it back.
    dragTo(puzzle.p1(38), puzzle.p1(38));
    // Cell 38 now holds a piece: the click on occupied 11 is refused and 38's piece stays in hand.
    dragTo(puzzle.p1(11), puzzle.p1(11));
    QVERIFY(puzzle.p1(38)->isHeld());
    QTest::mouseClick(puzzle.z().window(), Qt::LeftButton, {}, QPoint(5, 5));
    // The click beside the cells put the piece back where it was taken.
    QVERIFY(!puzzle.p1(38)->isHeld());
    QCOMPARE(puzzle.pieces()[38], before[10]);
}

void WindowKeysTest::puzzleSolvedByKeysIsPraised()
{
    Puzzle puzzle(kSevenFirst);
    QVERIFY(puzzle.chooseByKeys(0));
    // Scramble further with the keys, then solve it with them.
    puzzle.play({{0, 35}, {20, 0}, {34, 20}, {35, 34}});
    // The four moves carry the pieces of cells 0, 20 and 34 round through spare cell 35.
    QVERIFY(!puzzle.z().board().AllRight);
    // solvingMoves plans from the pieces as they now are, over the 35 board cells.
    puzzle.play(solvingMoves(puzzle.pieces(), puzzle::kBoardCells));
    QVERIFY(puzzle.z().board().AllRight);
    // Exactly one question is asked, the praise, once the last move completes the picture.
    QCOMPARE(puzzle.answers.prompts(), QStringList{kPuzzleDone});
}

void WindowKeysTest::puzzleFocusVisitsOnlyTheBoardScreen()
{
    Puzzle puzzle(kSevenFirst);
    QVERIFY(puzzle.chooseByKeys(1));
    // Twelve Tabs start at board cell 0; only the first six are compared, which is enough to come
    // round to the board once.
    const QList<QWidget*> visited = tabRound(12);
    QStringList names;
    for (QWidget* w : visited) {
        QVERIFY(w);
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
        // The expected list has one stop for the spare cells and one for the board, each written
        // as "cell".
        names << (qobject_cast<ImageCell*>(w) ? QStringLiteral("cell") : w->objectName());
    }
    // Board, spare cells, the three buttons, round to the board again.
    QCOMPARE(names.mid(0, 6), QStringList({"cell", "AutoButton", "ReloadButton", "ResetButton", "cell", "cell"}));
}

void WindowKeysTest::screenReaderHearsAndMovesPieces()
{
    Puzzle puzzle(kSevenFirst);
    QTest::mouseClick(puzzle.pic1(2), Qt::LeftButton);
    // The click on pic1(2) dealt picture 2 by the scripted deal; the names show cell 0 holding the
    // piece whose home is cell 6, and cell 1 the piece whose home is cell 0.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(puzzle.p1(0));
    QVERIFY(reader);
    QCOMPARE(reader->role(), QAccessible::Button);
    QCOMPARE(nameOf(puzzle.p1(0)), QStringLiteral("Ряд 1, место 1: кусочек для ряда 2, места 2"));
    QCOMPARE(nameOf(puzzle.p1(1)), QStringLiteral("Ряд 1, место 2: кусочек для ряда 1, места 1"));
    QCOMPARE(nameOf(puzzle.p1(10)), QStringLiteral("Ряд 3, место 1: кусочек на своём месте"));
    QCOMPARE(nameOf(puzzle.p1(35)), QStringLiteral("Запасная ячейка 1: пусто"));
    QCOMPARE(nameOf(puzzle.pic1(2)), QStringLiteral("Картинка «%1»").arg(puzzle::pictureCaption(2)));

    QVERIFY(pressOf(puzzle.p1(0)));
    QVERIFY(pressOf(puzzle.p1(0))->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The press takes the piece as Space would: the name gains «взят» and the state becomes
    // pressed.
    pressOf(puzzle.p1(0))->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(nameOf(puzzle.p1(0)), QStringLiteral("Ряд 1, место 1: кусочек для ряда 2, места 2, взят"));
    QVERIFY(reader->state().pressed);
    // A press on the empty spare cell puts the piece there; pieces[35] becomes 7, the piece whose
    // home is row 2, place 2.
    pressOf(puzzle.p1(35))->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(nameOf(puzzle.p1(0)), QStringLiteral("Ряд 1, место 1: пусто"));
    QCOMPARE(nameOf(puzzle.p1(35)), QStringLiteral("Запасная ячейка 1: кусочек для ряда 2, места 2"));
    QVERIFY(!reader->state().pressed);
    QCOMPARE(puzzle.pieces()[35], 7);
}

void WindowKeysTest::everyMoveIsAnnounced()
{
    // Picture 2 dealt as 7 1 2 … 6 8 … 35; the cursor starts on the first cell.
    struct Step {
        QStringList keys;
        QString said;
    };
    // Each step must bring exactly one announcement: from cell 0 the pick-up names piece 7, Right
    // onto occupied cell 1 is refused, Tab to spare cell 35 puts it down, shift+Tab back to cell 1
    // picks up piece 1, and Left takes it home to the emptied cell 0.
    const Step steps[] = {
        {{"space"}, "Взят кусочек для ряда 2, места 2"},
        {{"Escape"}, "Кусочек возвращён"},
        {{"space"}, "Взят кусочек для ряда 2, места 2"},
        {{"Right", "space"}, "Сюда нельзя: ячейка занята"},
        {{"Tab", "space"}, "Кусочек положен в запасную ячейку 1"},
        {{"shift+Tab", "space"}, "Взят кусочек для ряда 1, места 1"},
        {{"Left", "space"}, "Кусочек на своём месте"},
    };
    Puzzle puzzle(kSevenFirst);
    QVERIFY(puzzle.chooseByKeys(1));
    Heard heard(puzzle.z().window());
    for (const Step& step : steps) {
        QVERIFY(type(step.keys));
        QCOMPARE(heard.take(), QStringList{step.said});
    }
    QVERIFY(type({"Down"}));
    QVERIFY2(heard.take().isEmpty(), "a cursor move is heard by the focus alone");

    // A new deal by ReloadButton is announced as well.
    QTest::mouseClick(puzzle.z().button(QStringLiteral("ReloadButton")), Qt::LeftButton);
    QCOMPARE(heard.take(), QStringList{"Кусочки разложены снова"});
}

void WindowKeysTest::tabFromTheButtonsFocusesOnlyTheCursorCell_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("cell");

    // The cursor stood on board cell 7 and spare cell 7 before the buttons.
    QTest::newRow("shift+Tab to the spare cells") << "AutoButton"
                                                  << "shift+Tab" << 41;
    QTest::newRow("Tab round to the board") << "ResetButton"
                                            << "Tab" << 6;
}

void WindowKeysTest::tabFromTheButtonsFocusesOnlyTheCursorCell()
{
    QFETCH(QString, button);
    QFETCH(QString, key);
    QFETCH(int, cell);

    Puzzle puzzle(kSevenFirst);
    QVERIFY(puzzle.chooseByKeys(1));
    // From cell 0: Down and Right reach cell 6, Tab goes to spare cell 35, End to 42, Left to 41,
    // Tab to AutoButton; cells 6 and 41 are the seventh board cell and the seventh spare cell.
    QVERIFY(type({"Down", "Right", "Tab", "End", "Left", "Tab"}));
    QCOMPARE(QApplication::focusWidget(), puzzle.z().button(QStringLiteral("AutoButton")));
    // setFocus moves straight to the chosen button without passing through the cells.
    puzzle.z().button(button)->setFocus(Qt::OtherFocusReason);

    // Created after the setup, so only the one key's focus changes are counted.
    FocusTrail trail;
    QVERIFY(type({key}));
    QCOMPARE(QApplication::focusWidget(), puzzle.p1(cell));
    // Exactly one FocusIn: no other cell took the focus on the way, which a reader would otherwise
    // speak.
    QCOMPARE(trail.take(), QList<QObject*>{puzzle.p1(cell)});
}

void WindowKeysTest::cupSolvedByKeysTakesTheCupStep()
{
    TaskGame game;
    ScriptedAnswers answers;
    game.open();
    QVERIFY(activate(game.task().window()));
    game.board(1)->setFocus();
    // The sheet and the count are read first, so the cup's finish can be seen in both.
    const QImage sheetBefore = game.sheet()->picture().toImage();
    const int puzzleBefore = game.state().PuzzleCount;
    std::vector<int> pieces;
    // pieces holds the cells from kFirstCell on, so its position 0 is kFirstCell.
    for (int cell = commics::kFirstCell; cell <= commics::kLastCell; ++cell)
        pieces.push_back(game.state().CellPieces(cell));

    // The Yes is queued before the moves, for the question the last move brings.
    answers.reply({Answer::Yes});
    KeyPlanner planner(cupAreas());
    for (auto [from, to] : solvingMoves(pieces, commics::kBoardCells))
        QVERIFY(type(planner.move(from, to)));
    QCOMPARE(answers.prompts(), QStringList{kPictureDone});
    QVERIFY(game.sheet()->picture().toImage() != sheetBefore);
    QCOMPARE(game.state().PuzzleCount, puzzleBefore + 1);
}

void WindowKeysTest::coveredSongStageTakesNoFocus()
{
    TaskGame game;
    ScriptedAnswers answers;
    game.open();
    QVERIFY(activate(game.task().window()));
    game.board(1)->setFocus();
    // Before the song stage, eight Tabs never land in the song stage's frame, nor on a hidden or
    // disabled widget.
    for (QWidget* w : tabRound(8)) {
        QVERIFY(w);
        QVERIFY2(w->isVisible() && w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY2(!game.task().frame(commics::kBoutHistoriFrame)->isAncestorOf(w), qPrintable(w->objectName()));
    }
    // Once the song stage shows, the cup stage is out of the round.
    reachSongStage(game, answers);
    game.story(0)->setFocus();
    // Once the song stage shows, every one of the eight stops lies inside its frame.
    for (QWidget* w : tabRound(8)) {
        QVERIFY(w);
        QVERIFY2(game.task().frame(commics::kBoutHistoriFrame)->isAncestorOf(w), qPrintable(w->objectName()));
    }
}

// The widgets of everything a screen reader finds showing under a node.
void showingToAReader(QAccessibleInterface* node, QList<QWidget*>& found)
{
    // An invisible node is skipped together with everything below it.
    if (!node || node->state().invisible)
        return;
    // A node without a widget adds nothing itself, but its children are still searched.
    if (node->object() && node->object()->isWidgetType())
        found << static_cast<QWidget*>(node->object());
    for (int i = 0; i < node->childCount(); ++i)
        showingToAReader(node->child(i), found);
}

void WindowKeysTest::coveredSongStageIsNotShowingToAReader()
{
    TaskGame game;
    ScriptedAnswers answers;
    game.open();
    QWidget* songStage = game.task().frame(commics::kBoutHistoriFrame);
    QList<QWidget*> showing;
    showingToAReader(QAccessible::queryAccessibleInterface(game.task().window()), showing);
    QVERIFY(showing.contains(game.board(1)));
    // Neither the song frame nor anything in it may be found showing while the cup stage is
    // played.
    for (QWidget* w : showing)
        QVERIFY2(w != songStage && !songStage->isAncestorOf(w), qPrintable(w->objectName()));

    QCOMPARE(nameOf(game.task().image(commics::kPictureBaute, commics::kFinishedCup)),
             QStringLiteral("Кубок, который нужно построить"));
    // The sheet's name counts drawn parts: 0 of 10 at the start, 10 of 10 once the song stage is
    // reached.
    QCOMPARE(nameOf(game.sheet()), QStringLiteral("Листок: кубок нарисован на 0 из 10 частей"));

    reachSongStage(game, answers);
    QCOMPARE(nameOf(game.sheet()), QStringLiteral("Листок: кубок нарисован на 10 из 10 частей"));
    showing.clear();
    showingToAReader(QAccessible::queryAccessibleInterface(game.task().window()), showing);
    QVERIFY(showing.contains(game.story(0)));
}

void WindowKeysTest::songArrangedByKeysIsPraised()
{
    TaskGame game;
    ScriptedAnswers answers;
    game.random->then(kOrderDraws, std::vector<int>(10, 5)).then(kOrderDraws, {0, 1, 2, 3, 4, 5, 6, 7, 8, 3});
    game.open();
    reachSongStage(game, answers);
    QVERIFY(activate(game.task().window()));
    game.story(0)->setFocus();
    QCOMPARE(nameOf(game.story(0)),
             QStringLiteral("Место 1: %1").arg(commics::storyCaption(game.state().PictureOrder[0])));
    QCOMPARE(nameOf(game.line(2)), QStringLiteral("Строчка на месте 3: %1").arg(game.line(2)->text()));

    KeyPlanner planner(songAreas());
    // Puts an area in order by exchanges: for each position i it finds the position j that holds i
    // and moves j onto i; the song exchanges, so what stood at i goes to j. With the order 1 0 2
    // …, i = 0 finds j = 1, and one exchange sorts both.
    auto arrange = [&](auto orderOf, int first) {
        for (int i = 0; i < commics::kStories; ++i) {
            int j = i;
            // Earlier positions are already right, so i is found at some j ≥ i; orderOf reads the
            // state anew, so each exchange is seen.
            while (orderOf(j) != i)
                ++j;
            if (j != i)
                QVERIFY(type(planner.move(first + j, first + i)));
        }
    };
    arrange([&](int j) { return game.state().PictureOrder[j]; }, 0);
    // No question is asked while only the pictures are in order.
    QVERIFY(answers.asked.isEmpty());
    // The No is queued for the praise that the last line brings.
    answers.reply({Answer::No});
    arrange([&](int j) { return game.state().TextOrder[j]; }, commics::kStories);
    QCOMPARE(answers.prompts(), QStringList{kSongDone});
    QVERIFY(game.state().StoryRight);
    QCOMPARE(nameOf(game.line(0)), QStringLiteral("Строчка на месте 1: %1").arg(game.line(0)->text()));
}

void WindowKeysTest::lineCarriedToThePicturesGoesBack()
{
    TaskGame game;
    ScriptedAnswers answers;
    game.open();
    reachSongStage(game, answers);
    QVERIFY(activate(game.task().window()));
    game.line(3)->setFocus();
    const QString line = game.line(3)->text();
    QVERIFY(type({QStringLiteral("space")}));
    QVERIFY(game.line(3)->isHeld());
    // shift+Tab carries the line into the pictures' area, where Space puts it back instead of
    // dropping it.
    QVERIFY(type({QStringLiteral("shift+Tab"), QStringLiteral("space")}));
    QVERIFY(!game.line(3)->isHeld());
    QCOMPARE(game.line(3)->text(), line);
    // The space picked up the picture the cursor stands on instead.
    QVERIFY(game.story(0)->isHeld());
    // Escape puts that picture back.
    QVERIFY(type({QStringLiteral("Escape")}));
    QVERIFY(!game.story(0)->isHeld());
}

QTEST_MAIN(WindowKeysTest)
#include "test_window_keys.moc"
