/*
 * Drives the picture-assembly task window end to end and checks its layout, texts, state and
 * prompts. Each test builds a TaskGame and may queue random draws on game.random before open().
 * The first order draw sets the picture order, the second sets the order of the song lines, and
 * the deck draws deal the pieces to the cells. Tests then act through dragTo, clickButton or
 * movePiece and read CommicsState through game.state(). ScriptedAnswers records every question the
 * window asks and replies with the queued answers, or No once the queue is empty. Pictures are
 * compared through shown() against pictureFile() of the expected asset, and cleanup() settles the
 * game after every run.
 */
#include "task/TaskWindow.h"

#include "assets/AssetPaths.h"

#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace commics;
using toolkit::Answer;
using toolkit::DefaultButton;

namespace {

// Prompt the window asks after each completed picture; tests compare it exactly through
// answers.prompts().
const QString kPictureDone = QStringLiteral("Картинка собрана верно. Идем к следующей?");
// Asked right after kPictureDone once the tenth picture is complete, so that move yields both
// prompts in this order.
const QString kAllPicturesDone = QStringLiteral("Молодец, собраны все картинки. Идем к созданию истории?");
// Asked by the reset button; the trailing blank is part of the expected prompt.
const QString kStartOver = QStringLiteral("В следующий раз придется начать сначала! ");

// loadStartsTheTask checks the resulting picture order exactly, so changing these draws means
// changing its expected lists.
const std::vector<int> kTenFives(10, 5);                                 // order 5 0 1 2 3 4 6 7 8 9
const std::vector<int> kZeroToEightThen3{0, 1, 2, 3, 4, 5, 6, 7, 8, 3};  // 9 1 2 3 4 5 6 7 8 0
// 25 deck draws; the first piece dealt lands in cell 1, which loadStartsTheTask checks as
// CellPieces(1) == 7.
const std::vector<int> kSevens(25, 7);                                   // piece 7 first, then 1 … 6, 8 … 25

// Deck draws that deal an already solved board: aSolvedDealAsksNothingUntilAMove expects
// cup.AllRight right after open(), and movesWithoutADragTakeTheDragsPath starts both of its passes
// from it.
std::vector<int> solvedDeal()
{
    std::vector<int> draws;
    for (int v = 1; v <= 24; ++v)
        draws.push_back(v);
    draws.push_back(24);
    return draws;
}

// Full path of an asset under the application's tree; callers pass Windows-style relative paths
// such as \kroko\img6\7.jpg, and tests compare the result with the paths kept in CommicsState.
QString treeFile(const QString& relative)
{
    return assets::path(assets::appPath(), relative);
}

// Every board cell shows the piece its entry names, of the picture on the board.
void verifyBoardShowsItsPieces(TaskGame& game)
{
    // Runs on past the board into the spare cells, since kLastCell lies beyond kBoardCells.
    for (int i = kFirstCell; i <= kLastCell; ++i) {
        const int piece = game.state().CellPieces(i);
        // Piece number 0 marks an empty cell, which must show no picture; any other number must
        // show that piece's file for the picture on the board.
        if (piece == 0)
            QVERIFY2(game.board(i)->isEmpty(), qPrintable(QStringLiteral("cell %1").arg(i)));
        else
            QVERIFY2(shown(game.board(i)) == pictureFile(game.task().task().piecePath(i)),
                     qPrintable(QStringLiteral("cell %1").arg(i)));
    }
}

}  // namespace

// Each private slot is a QtTest test function, and a slot with a _data partner runs once per row
// added there.
class CommicsWindowTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after every test function and every data row, even after a failed check,
    // so TaskGame::settle() runs between any two runs.
    void cleanup();

    void layout_data();
    void layout();
    void texts_data();
    void texts();
    void cupStageLiesAboveTheSongStage();

    void loadStartsTheTask();
    void aSolvedDealAsksNothingUntilAMove();
    void tenPuzzlesDrawTheCup_data();
    void tenPuzzlesDrawTheCup();
    void noKeepsTheSolvedBoardUntilItIsSolvedAgain();
    void autoButtonSolvesAnyBoard();

    void boardDrag_data();
    void boardDrag();
    void movesWithoutADragTakeTheDragsPath();
    void dropFromAnotherProgramIsRefused();

    void resetAsksBeforeLeaving_data();
    void resetAsksBeforeLeaving();
    void closeBoxAsksNothing();
    void secondVisitStartsOver();

    void brokenAssetIsReported_data();
    void brokenAssetIsReported();
};

void CommicsWindowTest::cleanup()
{
    TaskGame::settle();
}

void CommicsWindowTest::layout_data()
{
    // Rows give an object name, an index (-1 when the control is not part of an indexed group),
    // the object name of the expected parent (empty for the top-level window) and the geometry in
    // twips relative to that parent.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("twips");

    QTest::newRow("song stage") << kBoutHistoriFrame << -1 << "" << QRect(120, 120, 11535, 8295);
    QTest::newRow("cup stage") << kFrZernitHistoty << -1 << "" << QRect(120, 120, 11535, 8415);
    QTest::newRow("board side") << kLeftFrame << -1 << kFrZernitHistoty << QRect(120, 360, 6855, 7815);
    QTest::newRow("cup side") << kRightFrame << -1 << kFrZernitHistoty << QRect(6960, 360, 4455, 7815);
    QTest::newRow("board cell 1") << kComicImageParty << 1 << kLeftFrame << QRect(480, 840, 975, 975);
    QTest::newRow("board cell 9") << kComicImageParty << 9 << kLeftFrame << QRect(3360, 1800, 975, 975);
    QTest::newRow("board cell 25") << kComicImageParty << 25 << kLeftFrame << QRect(4320, 4680, 975, 975);
    QTest::newRow("spare cell 26") << kComicImageParty << 26 << kLeftFrame << QRect(5520, 1320, 975, 975);
    QTest::newRow("spare cell 29") << kComicImageParty << 29 << kLeftFrame << QRect(5520, 4200, 975, 975);
    QTest::newRow("whole picture") << kPrimerPicture << -1 << kPrimerImageFrame << QRect(120, 240, 1575, 1575);
    QTest::newRow("finished cup") << kPictureBaute << 0 << kRightFrame << QRect(1800, 480, 2415, 1875);
    QTest::newRow("cup sheet") << kPictureBaute << 1 << kRightFrame << QRect(120, 4680, 4110, 3075);
    // Index 4 lies left of index 3 in the top row (x 6960 against 9240), so places do not follow
    // indexes; the row names count places.
    QTest::newRow("fourth frame") << kImageFrame << 4 << kBoutHistoriFrame << QRect(6960, 360, 2175, 3495);
    QTest::newRow("fifth frame") << kImageFrame << 3 << kBoutHistoriFrame << QRect(9240, 360, 2175, 3495);
    QTest::newRow("sixth frame") << kImageFrame << 5 << kBoutHistoriFrame << QRect(120, 3960, 2175, 3495);
    // Cells name their parent by object name with an index in parentheses, and a cell need not sit
    // in the frame of its own index, e.g. story cell 3 in ImageFrame(4) and text cell 4 in
    // ImageFrame(3).
    QTest::newRow("story cell 0") << kCommicsImage << 0 << "ImageFrame(0)" << QRect(120, 240, 1905, 1905);
    QTest::newRow("story cell 3") << kCommicsImage << 3 << "ImageFrame(4)" << QRect(120, 240, 1935, 1935);
    QTest::newRow("text cell 4") << kHistoriText << 4 << "ImageFrame(3)" << QRect(120, 2640, 1935, 735);
    QTest::newRow("text label 9") << kLbImageText << 9 << "ImageFrame(9)" << QRect(240, 2280, 1095, 255);
    QTest::newRow("sound control") << kWavMMC << -1 << kBoutHistoriFrame << QRect(7680, 7920, 1620, 330);
    QTest::newRow("end button") << kEndButton << -1 << kBoutHistoriFrame << QRect(9480, 7680, 1815, 495);
}

void CommicsWindowTest::layout()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, container);
    QFETCH(QRect, twips);

    TaskGame game;
    game.open();
    const QWidget* control = game.task().control(name, index);
    // Expected pixels come from TwipRect::pixels(), so the rows stay in twips and only that
    // conversion decides the pixel numbers.
    const toolkit::TwipRect rect{twips.x(), twips.y(), twips.width(), twips.height()};
    QCOMPARE(control->geometry(), rect.pixels());
    // An empty container means the control is a direct child of the top-level window, compared by
    // pointer; otherwise only the parent's object name is checked.
    if (container.isEmpty())
        QCOMPARE(control->parentWidget(), game.task().window());
    else
        QCOMPARE(control->parentWidget()->objectName(), container);
}

void CommicsWindowTest::texts_data()
{
    // Texts are compared exactly, so the leading and trailing blanks noted in the row names are
    // part of the expected value.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    QTest::newRow("board head") << kLbZernitaHead << -1
                                << "Это место для сбора картинки. Кусочки изображения можно перетаскивать с "
                                   "помощью мыши.";
    QTest::newRow("whole picture frame") << kPrimerImageFrame << -1 << "Собираемое изображение.";
    QTest::newRow("reset") << kResetButton << -1 << "Прекратить сбор и вернуться назад";
    QTest::newRow("auto") << kAutoButton << -1 << "Посмотреть в собранном виде";
    QTest::newRow("cup label") << kKubokLable << -1 << "Кубок, который нужно построить.";
    QTest::newRow("help, with its trailing blank")
        << kHelpTextLabel1 << -1
        << "Собрав все картинки, Вы должны получить Кубок, который изображен выше. По мере продвижения, этот кубок "
           "будет вырисовываться в нижней части экрана. Приступить к составлению истории можно только после того, "
           "как кубок будет нарисован полностью. ";
    QTest::newRow("good luck") << kGoodLookLabel << -1 << "Вперед, желаем удачи!";
    QTest::newRow("sheet label") << kLableKybokSite << -1 << "Листок, на котором изображается кубок.";
    QTest::newRow("first frame") << kImageFrame << 0 << "Первый рисунок";
    QTest::newRow("third frame") << kImageFrame << 2 << "Треттий рисунок";
    // Indexes 3 and 4 carry each other's place in their captions, the same swap layout_data shows
    // in the frames' positions.
    QTest::newRow("frame 4 at the fifth place") << kImageFrame << 3 << "Пятый рисунок";
    QTest::newRow("frame 3 at the fourth place") << kImageFrame << 4 << "Четвертый рисунок";
    QTest::newRow("tenth frame") << kImageFrame << 9 << "Десятый рисунок";
    QTest::newRow("text label") << kLbImageText << 6 << "Текст";
    QTest::newRow("song help, with its leading blank")
        << kLbHelp << -1
        << " Вам необходимо правильно расставить картинки к известной песенке таким образом: Куплет - Куплет - "
           "Припев. Каждая картинка должа содержать соответствующий текст. И текст и картинки можно переставлять с "
           "помощью мыши.";
    QTest::newRow("sound label") << kLbSound << -1 << "Контроль звука";
    QTest::newRow("end") << kEndButton << -1 << "Закончить сбор";
}

void CommicsWindowTest::texts()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, text);

    TaskGame game;
    game.open();
    QWidget* control = game.task().control(name, index);
    // The widget's class picks which text is read: the label text, the button text, or else the
    // group box title.
    if (auto* label = qobject_cast<QLabel*>(control))
        QCOMPARE(label->text(), text);
    else if (auto* button = qobject_cast<QPushButton*>(control))
        QCOMPARE(button->text(), text);
    else
        QCOMPARE(qobject_cast<QGroupBox*>(control)->title(), text);
}

void CommicsWindowTest::cupStageLiesAboveTheSongStage()
{
    TaskGame game;
    game.open();
    CommicsForm& task = game.task();
    QCOMPARE(task.caption(), QStringLiteral("Полоучите песенку"));
    QCOMPARE(task.window()->size(), QSize(792, 573));
    // Both stages are visible at once, so only their stacking decides what the player sees, which
    // the childAt probes below check at three points.
    QVERIFY(task.frame(kFrZernitHistoty)->isVisible());
    QVERIFY(task.frame(kBoutHistoriFrame)->isVisible());
    // The cup stage covers the song stage wherever the player looks.
    for (const QPoint at : {QPoint(100, 100), QPoint(500, 300), QPoint(700, 540)}) {
        const QWidget* hit = task.window()->childAt(at);
        QVERIFY(hit);
        QVERIFY2(task.frame(kFrZernitHistoty)->isAncestorOf(hit), qPrintable(hit->objectName()));
    }
    // The sound label and control stay hidden at the start even though their stage is visible.
    QVERIFY(!task.label(kLbSound)->isVisibleTo(task.window()));
    QVERIFY(!task.control(kWavMMC)->isVisibleTo(task.window()));
    QVERIFY(shown(game.sheet()) == pictureFile(QStringLiteral(":/builtin/sheet.jpg")));
    QVERIFY(shown(task.image(kPictureBaute, kFinishedCup)) == pictureFile(QStringLiteral(":/builtin/cup.jpg")));
    QVERIFY(!game.board(1)->stretch());
    QVERIFY(task.image(kPrimerPicture)->stretch());
    QVERIFY(!game.sheet()->stretch());
    QVERIFY(game.story(0)->stretch());
}

void CommicsWindowTest::loadStartsTheTask()
{
    ScriptedAnswers answers;
    TaskGame game;
    // First order draw sets the picture order, the second the order of the song lines, then the
    // deck; the expected lists below follow from these draws.
    game.random->then(kOrderDraws, kTenFives).then(kOrderDraws, kZeroToEightThen3).then(kDeckDraws, kSevens);
    game.open();
    const CommicsState& s = game.state();

    QCOMPARE(s.PuzzleCount, 1);
    // The first puzzle is the first entry of the picture order, 5, and its directory is img6
    // because directory numbers count from 1.
    QCOMPARE(s.cup.PictureNo, 5);
    QCOMPARE(s.StoryDirs[5], treeFile(QStringLiteral("\\kroko\\img6\\")));
    // kSevens deals piece 7 to cell 1, so cell 1 shows img6\7.jpg while the whole picture shows
    // img6\0.jpg.
    QCOMPARE(s.CellPieces(1), 7);
    verifyBoardShowsItsPieces(game);
    QVERIFY(shown(game.board(1)) == pictureFile(treeFile(QStringLiteral("\\kroko\\img6\\7.jpg"))));
    QVERIFY(shown(game.task().image(kPrimerPicture)) == pictureFile(treeFile(QStringLiteral("\\kroko\\img6\\0.jpg"))));
    QVERIFY(shown(game.sheet()) == pictureFile(QStringLiteral(":/builtin/sheet.jpg")));

    const QStringList song = readSongLines(QStringLiteral(":/builtin/song_lines.txt"));
    const QList<int> pictures{5, 0, 1, 2, 3, 4, 6, 7, 8, 9};
    const QList<int> lines{9, 1, 2, 3, 4, 5, 6, 7, 8, 0};
    for (int i = 0; i < kStories; ++i) {
        QCOMPARE(s.PictureOrder[i], pictures[i]);
        QVERIFY(shown(game.story(i))
                == pictureFile(treeFile(QStringLiteral("\\kroko\\img%1\\0.jpg").arg(pictures[i] + 1))));
        QCOMPARE(game.line(i)->text(), song[lines[i]]);
    }
    // Entry 10 lies past the ten stories and stays empty.
    QVERIFY(s.StoryDirs[10].isEmpty());
    QVERIFY(s.SongLines[10].isEmpty());
    // Loading asks no question.
    QVERIFY(answers.asked.isEmpty());
}

// The check runs at the deal, but only a move or the button asks.
void CommicsWindowTest::aSolvedDealAsksNothingUntilAMove()
{
    ScriptedAnswers answers;
    TaskGame game;
    game.random->then(kOrderDraws, kTenFives).then(kOrderDraws, kTenFives).then(kDeckDraws, solvedDeal());
    game.open();
    QVERIFY(game.state().cup.AllRight);
    QVERIFY(answers.asked.isEmpty());

    // Piece 25 goes to spare 26 and back: the first move breaks the solved board without a
    // question, the second solves it again and asks exactly once.
    dragTo(game.board(25), game.board(26));
    dragTo(game.board(26), game.board(25));
    QCOMPARE(answers.prompts(), QStringList{kPictureDone});
}

void CommicsWindowTest::tenPuzzlesDrawTheCup_data()
{
    QTest::addColumn<bool>("goOn");
    QTest::newRow("Yes to the song") << true;
    QTest::newRow("No to the song") << false;
}

void CommicsWindowTest::tenPuzzlesDrawTheCup()
{
    QFETCH(bool, goOn);
    ScriptedAnswers answers;
    TaskGame game;
    game.open();
    const CommicsState& s = game.state();
    // The picture order is captured once at the start; the tenth click checks that it never
    // changes while the cup is drawn.
    const QList<int> story = [&] {
        QList<int> order;
        for (int i = 0; i < kStories; ++i)
            order << s.PictureOrder[i];
        return order;
    }();

    for (int k = 1; k <= 9; ++k) {
        // Each of the nine Yes answers accepts one completed puzzle, and the title and the default
        // No are checked for every prompt.
        answers.reply({Answer::Yes});
        game.clickButton(kAutoButton);
        QCOMPARE(answers.asked.size(), k);
        QCOMPARE(answers.asked.last().prompt, kPictureDone);
        QCOMPARE(answers.asked.last().title, QStringLiteral("Зернита"));
        QCOMPARE(answers.asked.last().defaultButton, DefaultButton::No);
        // The sheet shows ideaimg\kk.jpg with k written twice, e.g. 33.jpg after the third
        // picture, and the next puzzle is story[k], the next entry of the picture order.
        QVERIFY(shown(game.sheet()) == pictureFile(treeFile(QStringLiteral("\\ideaimg\\%1%1.jpg").arg(k))));
        QCOMPARE(s.PuzzleCount, k + 1);
        QCOMPARE(s.cup.PictureNo, story[k]);
        verifyBoardShowsItsPieces(game);
        QVERIFY(shown(game.task().image(kPrimerPicture)) == pictureFile(game.task().task().storyPicturePath(story[k])));
    }

    answers.asked.clear();
    // The first Yes accepts the tenth picture and the second answers kAllPicturesDone; goOn
    // decides whether the cup stage closes.
    answers.reply({Answer::Yes, goOn ? Answer::Yes : Answer::No});
    game.clickButton(kAutoButton);
    QCOMPARE(answers.prompts(), (QStringList{kPictureDone, kAllPicturesDone}));
    QCOMPARE(answers.asked.last().defaultButton, DefaultButton::No);
    QVERIFY(shown(game.sheet()) == pictureFile(treeFile(QStringLiteral("\\ideaimg\\1010.jpg"))));
    // The count stays 10 on the last puzzle; the song stage is visible whatever the answer, and
    // the cup stage stays open only after No.
    QCOMPARE(s.PuzzleCount, 10);
    QCOMPARE(game.task().frame(kFrZernitHistoty)->isVisible(), !goOn);
    QVERIFY(game.task().frame(kBoutHistoriFrame)->isVisible());
    for (int i = 0; i < kStories; ++i)
        QCOMPARE(s.PictureOrder[i], story[i]);
    if (goOn)
        return;

    // Still on the tenth puzzle: the next completion asks both questions again.
    game.sheet()->clear();
    answers.asked.clear();
    answers.reply({Answer::Yes, Answer::Yes});
    // Piece 13 goes to spare 27 and back, completing the tenth picture anew.
    dragTo(game.board(13), game.board(27));
    dragTo(game.board(27), game.board(13));
    QCOMPARE(answers.prompts(), (QStringList{kPictureDone, kAllPicturesDone}));
    QVERIFY(shown(game.sheet()) == pictureFile(treeFile(QStringLiteral("\\ideaimg\\1010.jpg"))));
    QVERIFY(!game.task().frame(kFrZernitHistoty)->isVisible());
}

void CommicsWindowTest::noKeepsTheSolvedBoardUntilItIsSolvedAgain()
{
    ScriptedAnswers answers;
    TaskGame game;
    game.open();
    const CommicsState& s = game.state();
    const int picture = s.cup.PictureNo;

    game.clickButton(kAutoButton);  // answered No
    QCOMPARE(answers.prompts(), QStringList{kPictureDone});
    // No keeps the count, the picture and AllRight, and the sheet still shows the built-in image:
    // the cup is drawn only on Yes.
    QCOMPARE(s.PuzzleCount, 1);
    QCOMPARE(s.cup.PictureNo, picture);
    QVERIFY(s.cup.AllRight);
    verifyBoardShowsItsPieces(game);
    QVERIFY(shown(game.sheet()) == pictureFile(QStringLiteral(":/builtin/sheet.jpg")));

    // Moving piece 1 out to spare 29 breaks the solved board without asking; CellPieces(29) == 1
    // shows that cell 1 held piece 1.
    dragTo(game.board(1), game.board(29));
    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(s.CellPieces(29), 1);

    // Moving it back solves the board again, which asks once more, and this time Yes advances to
    // the second puzzle.
    answers.reply({Answer::Yes});
    dragTo(game.board(29), game.board(1));
    QCOMPARE(answers.prompts(), (QStringList{kPictureDone, kPictureDone}));
    QCOMPARE(s.PuzzleCount, 2);
}

void CommicsWindowTest::autoButtonSolvesAnyBoard()
{
    ScriptedAnswers answers;
    TaskGame game;
    game.random->then(kOrderDraws, kTenFives).then(kOrderDraws, kTenFives).then(kDeckDraws, kSevens);
    game.open();
    // Two pieces moved to spares leave the board unsolved, so nothing is asked yet.
    dragTo(game.board(4), game.board(28));
    dragTo(game.board(9), game.board(26));
    QVERIFY(answers.asked.isEmpty());

    game.clickButton(kAutoButton);
    QCOMPARE(answers.prompts(), QStringList{kPictureDone});
    // Auto puts piece i in each board cell i and empties the spare cells.
    for (int i = kFirstCell; i <= kBoardCells; ++i)
        QCOMPARE(game.state().CellPieces(i), i);
    verifyBoardShowsItsPieces(game);
    for (int i = kBoardCells + 1; i <= kLastCell; ++i)
        QVERIFY(game.board(i)->isEmpty());

    // Also on a board that is solved already.
    game.clickButton(kAutoButton);
    QCOMPARE(answers.asked.size(), 2);
}

// The move a key or a click makes: the same list of moves, played once with
// drags and once through the window's move, ends in the same boards and asks
// the same question after the move that completes the picture.
void CommicsWindowTest::movesWithoutADragTakeTheDragsPath()
{
    // From the solved deal: 25 goes to spare 26, 1 to spare 27, then 1 into the empty cell 25 and
    // 25 into the empty cell 1. Next, 5 onto the occupied 6 is refused, 25 goes out to 26, 1 back
    // to cell 1 and 25 back to cell 25, which solves the board, so only that last move asks.
    const QList<std::pair<int, int>> moves = {{25, 26}, {1, 27}, {27, 25}, {26, 1}, {5, 6}, {1, 26}, {25, 1}, {26, 25}};
    QList<QList<int>> boards[2];
    QStringList prompts[2];
    // Pass 0 calls movePiece and pass 1 drags; each pass records the board after every move, and
    // its prompts.
    for (int byDrag = 0; byDrag < 2; ++byDrag) {
        ScriptedAnswers answers;
        TaskGame game;
        game.random->then(kOrderDraws, kTenFives).then(kOrderDraws, kTenFives).then(kDeckDraws, solvedDeal());
        game.open();
        for (const auto& [from, to] : moves) {
            if (byDrag)
                dragTo(game.board(from), game.board(to));
            else
                game.task().movePiece(from, to);
            QList<int> cells;
            for (int i = kFirstCell; i <= kLastCell; ++i)
                cells << game.state().CellPieces(i);
            boards[byDrag] << cells;
            verifyBoardShowsItsPieces(game);
        }
        prompts[byDrag] = answers.prompts();
        game.task().window()->close();
    }
    // Equal per-move boards mean the two paths agree after each step, not just at the end.
    QCOMPARE(boards[0], boards[1]);
    QCOMPARE(prompts[0], QStringList{kPictureDone});
    QCOMPARE(prompts[1], prompts[0]);
}

void CommicsWindowTest::boardDrag_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("target");  // a board cell, "story", "line" or "nowhere"
    QTest::addColumn<int>("button");
    // True means the source piece lands in the target cell and the source empties; false means
    // nothing changes.
    QTest::addColumn<bool>("moves");

    // Rows assume the board after boardDrag's first move 25 to 29: cell 25 and spares 26 and 27
    // empty, spare 29 occupied.
    QTest::newRow("into an empty spare cell") << 1 << "27" << int(Qt::LeftButton) << true;
    QTest::newRow("into the empty board cell") << 3 << "25" << int(Qt::LeftButton) << true;
    QTest::newRow("from a spare cell back") << 29 << "25" << int(Qt::LeftButton) << true;
    QTest::newRow("onto an occupied board cell") << 1 << "2" << int(Qt::LeftButton) << false;
    QTest::newRow("onto an occupied spare cell") << 1 << "29" << int(Qt::LeftButton) << false;
    QTest::newRow("onto its own cell") << 1 << "1" << int(Qt::LeftButton) << false;
    QTest::newRow("from an empty cell") << 26 << "27" << int(Qt::LeftButton) << false;
    QTest::newRow("let go over no cell") << 1 << "nowhere" << int(Qt::LeftButton) << false;
    QTest::newRow("onto a story cell") << 1 << "story" << int(Qt::LeftButton) << false;
    QTest::newRow("onto a text cell") << 1 << "line" << int(Qt::LeftButton) << false;
    // A right-button drag must not move a piece, even onto an empty spare.
    QTest::newRow("right button") << 1 << "27" << int(Qt::RightButton) << false;
}

// Every row starts after a first move, 25 to 29, so a stale DropIndex of 29
// is there to be misread.
void CommicsWindowTest::boardDrag()
{
    QFETCH(int, source);
    QFETCH(QString, target);
    QFETCH(int, button);
    QFETCH(bool, moves);

    ScriptedAnswers answers;
    TaskGame game;
    game.random->then(kOrderDraws, kTenFives).then(kOrderDraws, kTenFives).then(kDeckDraws, kSevens);
    game.open();
    dragTo(game.board(25), game.board(29));
    // DropIndex records the cell of the last accepted drop.
    QCOMPARE(game.state().DropIndex, 29);

    QWidget* over = target == "nowhere" ? nullptr
                    : target == "story" ? static_cast<QWidget*>(game.story(2))
                    : target == "line"  ? static_cast<QWidget*>(game.line(2))
                                        : game.board(target.toInt());
    // For targets that are no board cell the source doubles as targetCell, so both before and
    // after checks reduce to the source keeping its piece.
    const int targetCell = over == nullptr || target == "story" || target == "line" ? source : target.toInt();
    const std::int16_t pieceBefore = game.state().CellPieces(source);
    const std::int16_t targetBefore = game.state().CellPieces(targetCell);
    const QImage storyBefore = shown(game.story(2));
    const QString lineBefore = game.line(2)->text();

    dragTo(game.board(source), over, Qt::MouseButton(button));

    const CommicsState& s = game.state();
    if (moves) {
        QCOMPARE(s.CellPieces(targetCell), pieceBefore);
        QCOMPARE(s.CellPieces(source), 0);
        // A move sets DropIndex to the target, while a refused drag must leave the 29 from the
        // first move.
        QCOMPARE(s.DropIndex, targetCell);
    } else {
        QCOMPARE(s.CellPieces(source), pieceBefore);
        QCOMPARE(s.CellPieces(targetCell), targetBefore);
        QCOMPARE(s.DropIndex, 29);
    }
    verifyBoardShowsItsPieces(game);
    // A drop on a story or text cell must not change those cells either.
    QVERIFY(shown(game.story(2)) == storyBefore);
    QCOMPARE(game.line(2)->text(), lineBefore);
    QVERIFY(answers.asked.isEmpty());
}

void CommicsWindowTest::dropFromAnotherProgramIsRefused()
{
    TaskGame game;
    game.open();
    toolkit::ImageCell* spare = game.board(27);
    // The mime data comes from outside the game's own drag; the events only point to it, so the
    // test deletes it after both targets.
    auto* mime = new QMimeData;
    mime->setImageData(pictureFile(QStringLiteral(":/builtin/cup.jpg")));
    mime->setText(QStringLiteral("чужой текст"));

    // Both a spare board cell and a text line must refuse the drag, at enter and at drop.
    for (QWidget* target : {static_cast<QWidget*>(spare), static_cast<QWidget*>(game.line(0))}) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QVERIFY(!enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        QVERIFY(!drop.isAccepted());
    }
    delete mime;
    QVERIFY(spare->isEmpty());
    QCOMPARE(game.state().CellPieces(27), 0);
    QCOMPARE(game.line(0)->text(), game.task().task().lineOfTextCell(0));
}

void CommicsWindowTest::resetAsksBeforeLeaving_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void CommicsWindowTest::resetAsksBeforeLeaving()
{
    QFETCH(bool, yes);
    ScriptedAnswers answers;
    TaskGame game;
    game.open();
    dragTo(game.board(1), game.board(26));
    const std::int16_t moved = game.state().CellPieces(26);

    answers.reply({yes ? Answer::Yes : Answer::No});
    game.clickButton(kResetButton);
    QCOMPARE(answers.prompts(), QStringList{kStartOver});
    // Reset defaults to Yes, unlike the picture prompts, which default to No.
    QCOMPARE(answers.asked.first().defaultButton, DefaultButton::Yes);
    // Yes unloads the task and loads and shows the menu; No keeps the task, the moved piece and
    // the count, and neither answer ends the game.
    QCOMPARE(game.task().isLoaded(), !yes);
    QCOMPARE(game.menu().isLoaded(), yes);
    QCOMPARE(game.menu().isVisible(), yes);
    QVERIFY(!game.ended);
    if (!yes) {
        QVERIFY(game.task().isVisible());
        QCOMPARE(game.state().CellPieces(26), moved);
        QCOMPARE(game.state().PuzzleCount, 1);
    }
}

void CommicsWindowTest::closeBoxAsksNothing()
{
    ScriptedAnswers answers;
    TaskGame game;
    game.open();
    // Closing through the window's close box goes straight to the menu, with no question and
    // without ending the game.
    game.task().window()->close();
    QVERIFY(answers.asked.isEmpty());
    QVERIFY(!game.task().isLoaded());
    QVERIFY(game.menu().isVisible());
    QVERIFY(!game.ended);
}

void CommicsWindowTest::secondVisitStartsOver()
{
    ScriptedAnswers answers;
    TaskGame game;
    // Only order draws are queued, so both orders of the first visit begin with 5.
    game.random->then(kOrderDraws, kTenFives).then(kOrderDraws, kTenFives);
    game.open();
    answers.reply({Answer::Yes});
    // One Yes after the auto solve reaches puzzle 2, which the second visit must not inherit.
    game.clickButton(kAutoButton);
    QCOMPARE(game.state().PuzzleCount, 2);
    game.task().window()->close();
    TaskGame::settle();

    game.random->then(kOrderDraws, kZeroToEightThen3).then(kOrderDraws, kZeroToEightThen3);
    game.open();
    const CommicsState& s = game.state();
    QCOMPARE(s.PuzzleCount, 1);
    QCOMPARE(s.PictureOrder[0], 9);
    QCOMPARE(s.TextOrder[9], 0);
    QCOMPARE(s.cup.PictureNo, 9);
    QVERIFY(!s.TaskDone);
    QVERIFY(shown(game.sheet()) == pictureFile(QStringLiteral(":/builtin/sheet.jpg")));
    QVERIFY(game.task().frame(kFrZernitHistoty)->isVisible());
    QVERIFY(shown(game.story(0)) == pictureFile(treeFile(QStringLiteral("\\kroko\\img10\\0.jpg"))));
    verifyBoardShowsItsPieces(game);
}

void CommicsWindowTest::brokenAssetIsReported_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");  // empty: the file is removed
    QTest::addColumn<QString>("problem");
    QTest::addColumn<bool>("atLoad");

    // The first puzzle is story picture 6 (draws of ten 5s), its first cell piece 7.
    QTest::newRow("story picture missing") << "kroko/img3/0.jpg" << QByteArray() << "файл не найден" << true;
    // 3000 'Z' bytes make a file that exists but holds no picture.
    QTest::newRow("story picture garbage")
        << "kroko/img10/0.jpg" << QByteArray(3000, 'Z') << "не является картинкой" << true;
    QTest::newRow("piece missing") << "kroko/img6/7.jpg" << QByteArray() << "файл не найден" << true;
    // The first Yes on a picture draws ideaimg\11.jpg on the sheet, so this file fails only after
    // loading, when the auto button's puzzle is accepted.
    QTest::newRow("cup picture missing") << "ideaimg/11.jpg" << QByteArray() << "файл не найден" << false;
}

void CommicsWindowTest::brokenAssetIsReported()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, problem);
    QFETCH(bool, atLoad);

    QTemporaryDir copy;
    // The game reads from a private copy of the asset tree, so one file can be removed or
    // overwritten.
    copyAssetTree(copy.path());
    // Native separators, since the report must contain the path exactly as spelled here.
    const QString broken = QDir::toNativeSeparators(copy.filePath(file));
    if (content.isEmpty()) {
        QVERIFY(QFile::remove(broken));
    } else {
        QFile out(broken);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
    }

    ScriptedAnswers answers;
    TaskGame game(copy.path());
    game.random->then(kOrderDraws, kTenFives).then(kOrderDraws, kTenFives).then(kDeckDraws, kSevens);
    // failureOf runs the steps and returns the reported failure text; for atLoad rows the failure
    // must come from open(), because reaching QVERIFY(!atLoad) fails the row.
    const QString reported = failureOf([&] {
        game.open();
        QVERIFY(!atLoad);
        answers.reply({Answer::Yes});
        game.clickButton(kAutoButton);
    });
    game.random->drawnInAChildProcess();
    // The report must name both the broken file and the problem.
    QVERIFY2(reported.contains(broken) && reported.contains(problem), qPrintable(reported));
}

QTEST_MAIN(CommicsWindowTest)
#include "test_commics_window.moc"
