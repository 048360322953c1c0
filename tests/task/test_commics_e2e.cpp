#include "e2e/Desktop.h"
#include "toolkit/forms/Twips.h"

#include <QtTest>

#include <functional>

using toolkit::TwipRect;

namespace {

// Where the task window's controls lie in its client area, in twips: each
// control's rectangle offset by those of its frames.
TwipRect inFrames(TwipRect control, std::initializer_list<TwipRect> frames)
{
    for (const TwipRect& frame : frames) {
        control.left += frame.left;
        control.top += frame.top;
    }
    return control;
}

constexpr TwipRect kCupStage{120, 120, 11535, 8415};
constexpr TwipRect kLeftFrame{120, 360, 6855, 7815};
constexpr TwipRect kRightFrame{6960, 360, 4455, 7815};
constexpr TwipRect kSongStage{120, 120, 11535, 8295};

TwipRect boardCell(int i)
{
    const TwipRect cell = i <= 25 ? TwipRect{480 + 960 * ((i - 1) % 5), 840 + 960 * ((i - 1) / 5), 975, 975}
                                  : TwipRect{5520, 1320 + 960 * (i - 26), 975, 975};
    return inFrames(cell, {kCupStage, kLeftFrame});
}

const TwipRect kAutoButton = inFrames({4560, 6960, 1935, 615}, {kCupStage, kLeftFrame});
const TwipRect kResetButton = inFrames({4560, 6120, 1935, 615}, {kCupStage, kLeftFrame});
const TwipRect kPrimerPicture = inFrames({120, 240, 1575, 1575}, {kCupStage, kLeftFrame, {480, 5760, 2655, 1935}});
const TwipRect kCupSheet = inFrames({120, 4680, 4110, 3075}, {kCupStage, kRightFrame});
const TwipRect kEndButton = inFrames({9480, 7680, 1815, 495}, {kSongStage});

TwipRect storySlot(int k)
{
    return {120 + 2280 * (k % 5), 360 + 3600 * (k / 5), 2175, 3495};
}

TwipRect storyCell(int k)
{
    return inFrames({120, 240, 1935, 1935}, {kSongStage, storySlot(k)});
}

TwipRect textCell(int k)
{
    return inFrames({120, 2640, 1935, 735}, {kSongStage, storySlot(k)});
}

// The picture of a control, its border left out, cut from a picture of the
// client area.
QImage look(const QImage& client, const TwipRect& control)
{
    return client.copy(control.pixels().adjusted(2, 2, -2, -2));
}

QPoint centre(const QRect& client, const TwipRect& control)
{
    return client.topLeft() + control.pixels().center();
}

const QString kTitle = QStringLiteral("Зернита");
const QString kTaskTitle = QStringLiteral("Полоучите песенку");

}  // namespace

class CommicsEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void piecesMoveAndTheCupGrows();
    void storiesAndLinesExchangeInTheSongStage();

private:
    // Opens the task window from the menu and waits for its first picture to
    // be dealt on the screen; false when that does not happen.
    bool openTask();
    // What the client area shows once `shows` holds for it; a null image
    // when it does not come.
    QImage waitForClient(const std::function<bool(const QImage&)>& shows);
    // Answers the question on the screen with a keyboard the box holds: Yes
    // by moving the focus off the default No, or the default itself. True
    // when the box went away.
    bool answer(bool yes, bool yesIsDefault);
    // Finishes the puzzle on the board with the automatic assembly and
    // answers Yes to going on; true when the cup sheet has grown.
    bool finishPuzzle();
    // Leaves the task through the button and its question, back to the menu,
    // and closes the menu.
    void leaveTo(const TwipRect& button);

    std::unique_ptr<Desktop> desktop_;
    quint64 task_ = 0;
    QRect client_;
    QImage shown_;
};

void CommicsEndToEndTest::init()
{
    task_ = 0;
    desktop_ = std::make_unique<Desktop>();
    QVERIFY(desktop_->isReady());
    QVERIFY(desktop_->launch());
}

void CommicsEndToEndTest::cleanup()
{
    desktop_.reset();
}

bool CommicsEndToEndTest::openTask()
{
    const quint64 menu = desktop_->waitForWindow(kTitle);
    if (!menu || desktop_->waitForScreen(desktop_->geometry(menu), hasDetail).isNull())
        return false;
    if (!desktop_->click(desktop_->geometry(menu).topLeft() + TwipRect{720, 3390, 6180, 720}.pixels().center()))
        return false;
    task_ = desktop_->waitForWindow(kTaskTitle);
    if (!task_)
        return false;
    client_ = desktop_->geometry(task_);
    // Dealt: a piece in the first cell and the spare cells empty.
    shown_ = waitForClient(
        [](const QImage& now) { return hasDetail(look(now, boardCell(1))) && !hasDetail(look(now, boardCell(26))); });
    return !shown_.isNull();
}

QImage CommicsEndToEndTest::waitForClient(const std::function<bool(const QImage&)>& shows)
{
    return desktop_->waitForScreen(client_, shows);
}

bool CommicsEndToEndTest::answer(bool yes, bool yesIsDefault)
{
    const quint64 box = desktop_->waitForWindow(kTitle);
    if (!box || !desktop_->focus(box))
        return false;
    if (yes != yesIsDefault && !desktop_->key(QStringLiteral("Tab")))
        return false;
    return desktop_->key(QStringLiteral("space")) && desktop_->waitForWindowGone(box);
}

bool CommicsEndToEndTest::finishPuzzle()
{
    const QImage sheet = look(shown_, kCupSheet);
    if (!desktop_->click(centre(client_, kAutoButton)) || !answer(true, false))
        return false;
    shown_ = waitForClient([&](const QImage& now) { return look(now, kCupSheet) != sheet; });
    return !shown_.isNull();
}

void CommicsEndToEndTest::leaveTo(const TwipRect& button)
{
    QVERIFY(desktop_->click(centre(client_, button)));
    QVERIFY2(answer(true, true), "the question to leave was not answered");
    QVERIFY(desktop_->waitForWindowGone(task_));
    const quint64 menu = desktop_->waitForWindow(kTitle);
    QVERIFY(menu);
    QCOMPARE(desktop_->geometry(menu).size(), QSize(598, 397));

    QVERIFY(desktop_->closeWindow(menu));
    int status = -1;
    QVERIFY(desktop_->waitForExit(5000, &status));
    QCOMPARE(status, 0);
}

void CommicsEndToEndTest::piecesMoveAndTheCupGrows()
{
    QVERIFY2(openTask(), desktop_->describe().constData());
    QCOMPARE(client_.size(), QSize(792, 573));

    const QImage piece = look(shown_, boardCell(1));
    const QImage emptySpare = look(shown_, boardCell(26));
    QVERIFY(piece != emptySpare);

    QVERIFY(desktop_->drag(centre(client_, boardCell(1)), centre(client_, boardCell(26))));
    shown_ = waitForClient(
        [&](const QImage& now) { return look(now, boardCell(26)) == piece && look(now, boardCell(1)) != piece; });
    QVERIFY2(!shown_.isNull(), "the piece did not move to the spare cell");

    QVERIFY(desktop_->drag(centre(client_, boardCell(26)), centre(client_, boardCell(1))));
    shown_ = waitForClient(
        [&](const QImage& now) { return look(now, boardCell(1)) == piece && look(now, boardCell(26)) == emptySpare; });
    QVERIFY2(!shown_.isNull(), "the piece did not come back");

    const QImage primer = look(shown_, kPrimerPicture);
    QVERIFY2(finishPuzzle(), "the cup sheet did not change");
    shown_ = waitForClient([&](const QImage& now) { return look(now, kPrimerPicture) != primer; });
    QVERIFY2(!shown_.isNull(), "no new picture was dealt");

    leaveTo(kResetButton);
}

void CommicsEndToEndTest::storiesAndLinesExchangeInTheSongStage()
{
    QVERIFY2(openTask(), desktop_->describe().constData());
    for (int puzzle = 1; puzzle <= 10; ++puzzle)
        QVERIFY2(finishPuzzle(), qPrintable(QStringLiteral("the cup did not grow after picture %1").arg(puzzle)));
    const QImage cupStage = shown_;
    QVERIFY2(answer(true, false), "the question to go on to the song was not answered");
    shown_ = waitForClient([&](const QImage& now) { return look(now, storyCell(1)) != look(cupStage, storyCell(1)); });
    QVERIFY2(!shown_.isNull(), "the song stage did not show");

    const QImage pictureA = look(shown_, storyCell(1));
    const QImage pictureB = look(shown_, storyCell(7));
    const QImage lineA = look(shown_, textCell(2));
    const QImage lineB = look(shown_, textCell(8));
    QVERIFY(pictureA != pictureB);
    QVERIFY(lineA != lineB);

    QVERIFY(desktop_->drag(centre(client_, storyCell(1)), centre(client_, storyCell(7))));
    shown_ = waitForClient(
        [&](const QImage& now) { return look(now, storyCell(1)) == pictureB && look(now, storyCell(7)) == pictureA; });
    QVERIFY2(!shown_.isNull(), "the pictures did not change places");

    QVERIFY(desktop_->drag(centre(client_, textCell(8)), centre(client_, textCell(2))));
    shown_ = waitForClient(
        [&](const QImage& now) { return look(now, textCell(2)) == lineB && look(now, textCell(8)) == lineA; });
    QVERIFY2(!shown_.isNull(), "the lines did not change places");

    leaveTo(kEndButton);
}

QTEST_GUILESS_MAIN(CommicsEndToEndTest)
#include "test_commics_e2e.moc"
