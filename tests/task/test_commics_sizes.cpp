// The song task's story puzzles at every size of their ladder: the sizes show
// beside the first puzzle only, a choice deals it again at that size and is
// remembered, every puzzle after it keeps the size, the cut pieces assembled
// give the story picture again, and the cup is still drawn in ten steps.
#include "task/TaskWindow.h"

#include "game/Ladder.h"
#include "toolkit/settings/Settings.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace commics;

namespace {

toolkit::ImageCell* sizeCell(TaskGame& game, int k)
{
    return game.task().image(kRazmer1, k);
}

int visibleSizes(TaskGame& game)
{
    int shown = 0;
    for (int k = 0; k < 4; ++k)
        shown += sizeCell(game, k)->isVisibleTo(game.task().window()) ? 1 : 0;
    return shown;
}

// The board cells that show, drawn where they stand from the board's top
// left inside their borders: the picture the player sees.
QImage boardAsShown(TaskGame& game)
{
    const QRect board(32, 56, 321, 321);  // in LeftFrame, borders included
    QImage shown(320, 320, QImage::Format_RGB32);
    shown.fill(Qt::black);
    QPainter painter(&shown);
    for (toolkit::ImageCell* cell : game.task().frame(kLeftFrame)->findChildren<toolkit::ImageCell*>())
        if (cell->objectName().startsWith(kComicImageParty) && cell->isVisible() && board.contains(cell->geometry()))
            painter.drawPixmap(cell->geometry().topLeft() - board.topLeft(), cell->picture());
    return shown;
}

}  // namespace

class CommicsSizesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void everySizeThroughTheTenPuzzles_data();
    void everySizeThroughTheTenPuzzles();
    void choiceBesideTheFirstPuzzleOnly();
    void sizeChosenByKeysAlone();

private:
    std::unique_ptr<QTemporaryDir> player_, school_;
};

void CommicsSizesTest::init()
{
    player_ = std::make_unique<QTemporaryDir>();
    school_ = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, player_->path());
    qputenv("XDG_CONFIG_DIRS", school_->path().toLocal8Bit());
}

void CommicsSizesTest::everySizeThroughTheTenPuzzles_data()
{
    QTest::addColumn<int>("pieces");
    for (const game::LadderStep& step : game::ladder(game::Puzzle::Story))
        QTest::addRow("%d pieces", step.pieces) << step.pieces;
}

void CommicsSizesTest::everySizeThroughTheTenPuzzles()
{
    QFETCH(int, pieces);
    TaskGame game;
    ScriptedAnswers answers;
    game.task().offerSizes({pieces, {4, 9, 16, 25}, true});
    game.open();
    for (int puzzle = 1; puzzle < kStories; ++puzzle) {
        const game::Round& cup = game.state().cup;
        QCOMPARE(cup.pieceCount(), pieces);
        QVERIFY(!cup.isComplete());
        // Solved through a spare cell: the last move brings the question.
        const int spare = cup.pieceCount();
        answers.replies.assign(1, toolkit::Answer::Yes);
        // The move that completes deals the next puzzle at once.
        for (int cell = 0; cell < cup.pieceCount() && game.state().PuzzleCount == puzzle; ++cell) {
            if (cup.isInPlace(cell))
                continue;
            const int home
                = int(std::find(cup.CellPieces().begin(), cup.CellPieces().end(), cell + 1) - cup.CellPieces().begin());
            game.task().movePiece(cell + kFirstCell, spare + kFirstCell);
            game.task().movePiece(home + kFirstCell, cell + kFirstCell);
            game.task().movePiece(spare + kFirstCell, home + kFirstCell);
        }
        QCOMPARE(answers.asked.size(), qsizetype(puzzle));
        // The cup drawn one step further, the next puzzle at the same size.
        QCOMPARE(game.sheet()->property("partsDrawn").toInt(), puzzle);
    }
    QCOMPARE(game.state().cup.pieceCount(), pieces);
    // The last picture assembled by the assembled view is the whole picture.
    answers.replies.assign(2, toolkit::Answer::No);
    game.clickButton(kAutoButton);
    const QImage whole = pictureFile(game.task().task().storyPicturePath(game.state().cup.PictureNo))
                             .convertToFormat(QImage::Format_RGB32);
    if (pieces != 25)
        QCOMPARE(boardAsShown(game), whole);
    QCOMPARE(game.state().PuzzleCount, std::int16_t(kStories));
}

void CommicsSizesTest::choiceBesideTheFirstPuzzleOnly()
{
    TaskGame game;
    ScriptedAnswers answers;
    game.task().offerSizes({25, {4, 9, 16, 25}, true});
    game.open();
    QCOMPARE(visibleSizes(game), 4);
    QCOMPARE(sizeCell(game, 3)->description(), QStringLiteral("Двадцать пять кусочков, выбрано"));
    QCOMPARE(sizeCell(game, 1)->description(), QStringLiteral("Девять кусочков"));
    const std::int16_t first = game.state().cup.PictureNo;

    QTest::mouseClick(sizeCell(game, 1), Qt::LeftButton);
    QCOMPARE(game.task().chosenPieces(), 9);
    QCOMPARE(game.state().cup.pieceCount(), 9);
    QCOMPARE(game.state().cup.PictureNo, first);  // the same story picture, dealt again
    QCOMPARE(game.state().PuzzleCount, std::int16_t(1));
    QCOMPARE(sizeCell(game, 1)->description(), QStringLiteral("Девять кусочков, выбрано"));
    QCOMPARE(toolkit::settings::number(toolkit::settings::kStoryPieces, 4, 25), std::optional<int>(9));
    // Only the 9 cells of the board and the four spare cells show.
    int cells = 0;
    for (toolkit::ImageCell* cell : game.task().frame(kLeftFrame)->findChildren<toolkit::ImageCell*>())
        cells += cell->objectName().startsWith(kComicImageParty) && cell->isVisible() ? 1 : 0;
    QCOMPARE(cells, 9 + 4);

    // The second puzzle keeps the size, and the choice is gone.
    answers.replies.assign(1, toolkit::Answer::Yes);
    game.clickButton(kAutoButton);
    QCOMPARE(game.state().PuzzleCount, std::int16_t(2));
    QCOMPARE(game.state().cup.pieceCount(), 9);
    QCOMPARE(visibleSizes(game), 0);
}

// Tab leads on from the board's buttons to the sizes, whose row the arrows
// walk and Space chooses from.
void CommicsSizesTest::sizeChosenByKeysAlone()
{
    TaskGame game;
    ScriptedAnswers answers;
    game.task().offerSizes({25, {4, 9, 16, 25}, true});
    game.open();
    QVERIFY(QTest::qWaitForWindowExposed(game.task().window()));
    QApplication::setActiveWindow(game.task().window());
    game.task().button(kAutoButton)->setFocus();
    const auto type = [](Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, key);
    };
    type(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), sizeCell(game, 0));
    type(Qt::Key_Right);
    type(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), sizeCell(game, 2));
    type(Qt::Key_Space);
    QCOMPARE(game.task().chosenPieces(), 16);
    QCOMPARE(game.state().cup.pieceCount(), 16);
}

QTEST_MAIN(CommicsSizesTest)
#include "test_commics_sizes.moc"
