#include "e2e/Desktop.h"
#include "toolkit/Twips.h"

#include <QDeadlineTimer>
#include <QThread>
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

// The picture of a control on the screen, its border left out.
QImage look(Desktop& desktop, const QRect& client, const TwipRect& control)
{
    return desktop.screenshot().copy(control.pixels().translated(client.topLeft()).adjusted(2, 2, -2, -2));
}

QPoint centre(const QRect& client, const TwipRect& control)
{
    return client.topLeft() + control.pixels().center();
}

std::function<bool(const QImage&)> is(const QImage& expected)
{
    return [expected](const QImage& now) { return now == expected; };
}

std::function<bool(const QImage&)> isNot(const QImage& before)
{
    return [before](const QImage& now) { return now != before; };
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
    // Opens the task window from the menu and returns its client area.
    QRect openTask();
    // Answers the question on the screen: Yes by moving the focus off the
    // default No, or the default itself.
    void answer(bool yes, bool yesIsDefault);
    void leaveTo(const TwipRect& button);
    // The screen follows the program a moment later: waits for the control
    // to look as expected.
    bool becomes(const QRect& client, const TwipRect& control, const std::function<bool(const QImage&)>& expected);

    std::unique_ptr<Desktop> desktop_;
    quint64 task_ = 0;
};

void CommicsEndToEndTest::init()
{
    task_ = 0;
    desktop_ = std::make_unique<Desktop>();
    QVERIFY(desktop_->isReady());
    desktop_->launch();
}

void CommicsEndToEndTest::cleanup()
{
    desktop_.reset();
}

QRect CommicsEndToEndTest::openTask()
{
    const quint64 menu = desktop_->waitForWindow(kTitle);
    if (!menu)
        return {};
    desktop_->click(desktop_->geometry(menu).topLeft() + TwipRect{720, 3390, 6180, 720}.pixels().center());
    task_ = desktop_->waitForWindow(kTaskTitle);
    return task_ ? desktop_->geometry(task_) : QRect();
}

bool CommicsEndToEndTest::becomes(const QRect& client, const TwipRect& control,
                                  const std::function<bool(const QImage&)>& expected)
{
    QDeadlineTimer deadline(3000);
    do {
        if (expected(look(*desktop_, client, control)))
            return true;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

void CommicsEndToEndTest::answer(bool yes, bool yesIsDefault)
{
    const quint64 box = desktop_->waitForWindow(kTitle);
    QVERIFY2(box, "no question on the screen");
    // Without a window manager the keyboard follows the pointer.
    desktop_->moveMouse(desktop_->geometry(box).center());
    if (yes != yesIsDefault)
        desktop_->key(QStringLiteral("Tab"));
    desktop_->key(QStringLiteral("space"));
    QVERIFY(desktop_->waitForWindowGone(box));
}

void CommicsEndToEndTest::leaveTo(const TwipRect& button)
{
    const QRect client = desktop_->geometry(task_);
    desktop_->click(centre(client, button));
    answer(true, true);
    QVERIFY(desktop_->waitForWindowGone(task_));
    const quint64 menu = desktop_->waitForWindow(kTitle);
    QVERIFY(menu);
    QCOMPARE(desktop_->geometry(menu).size(), QSize(598, 397));

    desktop_->closeWindow(menu);
    int status = -1;
    QVERIFY(desktop_->waitForExit(5000, &status));
    QCOMPARE(status, 0);
}

void CommicsEndToEndTest::piecesMoveAndTheCupGrows()
{
    const QRect client = openTask();
    QVERIFY2(client.isValid(), desktop_->process().readAllStandardError().constData());
    QCOMPARE(client.size(), QSize(792, 573));

    const QImage piece = look(*desktop_, client, boardCell(1));
    const QImage emptySpare = look(*desktop_, client, boardCell(26));
    QVERIFY(piece != emptySpare);

    desktop_->drag(centre(client, boardCell(1)), centre(client, boardCell(26)));
    QVERIFY(becomes(client, boardCell(26), is(piece)));
    QVERIFY(becomes(client, boardCell(1), isNot(piece)));

    desktop_->drag(centre(client, boardCell(26)), centre(client, boardCell(1)));
    QVERIFY(becomes(client, boardCell(1), is(piece)));
    QVERIFY(becomes(client, boardCell(26), is(emptySpare)));

    const QImage sheet = look(*desktop_, client, kCupSheet);
    const QImage primer = look(*desktop_, client, kPrimerPicture);
    desktop_->click(centre(client, kAutoButton));
    answer(true, false);
    QVERIFY2(becomes(client, kCupSheet, isNot(sheet)), "the cup sheet did not change");
    QVERIFY2(becomes(client, kPrimerPicture, isNot(primer)), "no new picture was dealt");

    leaveTo(kResetButton);
}

void CommicsEndToEndTest::storiesAndLinesExchangeInTheSongStage()
{
    const QRect client = openTask();
    QVERIFY2(client.isValid(), desktop_->process().readAllStandardError().constData());
    for (int puzzle = 1; puzzle <= 10; ++puzzle) {
        desktop_->click(centre(client, kAutoButton));
        answer(true, false);
    }
    answer(true, false);

    const QImage pictureA = look(*desktop_, client, storyCell(1));
    const QImage pictureB = look(*desktop_, client, storyCell(7));
    const QImage lineA = look(*desktop_, client, textCell(2));
    const QImage lineB = look(*desktop_, client, textCell(8));
    QVERIFY(pictureA != pictureB);
    QVERIFY(lineA != lineB);

    desktop_->drag(centre(client, storyCell(1)), centre(client, storyCell(7)));
    QVERIFY(becomes(client, storyCell(1), is(pictureB)));
    QVERIFY(becomes(client, storyCell(7), is(pictureA)));

    desktop_->drag(centre(client, textCell(8)), centre(client, textCell(2)));
    QVERIFY(becomes(client, textCell(2), is(lineB)));
    QVERIFY(becomes(client, textCell(8), is(lineA)));

    leaveTo(kEndButton);
}

QTEST_GUILESS_MAIN(CommicsEndToEndTest)
#include "test_commics_e2e.moc"
