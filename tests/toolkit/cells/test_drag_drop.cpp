/*
 * Tests the drag protocol of DragArray on a Board that holds two arrays of ImageCells and a plain
 * widget outside them. The Board's handlers log every call the protocol makes. The tests either
 * drive a real mouse drag or script where the release lands, then compare the log with the
 * expected order of start, drop, complete and the return from beginDrag. Each test gets a freshly
 * shown board from init, and cleanup clears any release script before the board is destroyed.
 */
#include "toolkit/cells/Controls.h"
#include "toolkit/cells/DragDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace toolkit;

namespace {

// Two control arrays side by side in one window, logging what the drag
// protocol calls, the way a window's handlers would act on it.
class Board : public QWidget {
public:
    Board()
    {
        resize(400, 200);
        // The own array has three cells in the top row and the other array one cell below it; only
        // ownCells[0] gets a picture, so cells 1 and 2 start empty.
        own = makeArray(&ownCells, 0, 3);
        other = makeArray(&otherCells, 80, 1);
        outside = new QWidget(this);
        outside->setGeometry(300, 100, 80, 80);
        ownCells[0]->setPicture(QPixmap(64, 64));
        ownCells[0]->picture();
    }

    DragArray* own = nullptr;
    DragArray* other = nullptr;
    QList<ImageCell*> ownCells;
    QList<ImageCell*> otherCells;
    QWidget* outside = nullptr;
    QStringList log;
    bool refuseWhileMoving = false;

private:
    DragArray* makeArray(QList<ImageCell*>* cells, int top, int count)
    {
        // The tag comes from which list is passed in, so log lines name the array whose handler
        // ran.
        const QString tag = cells == &ownCells ? QStringLiteral("own") : QStringLiteral("other");
        DragArray::Handlers h;
        h.dragStart = [this, tag, cells](int i, DataObject& data, DropEffect& allowed) {
            log << QStringLiteral("%1 start %2").arg(tag).arg(i);
            allowed = DropEffect::Move;
            data.clear();
            // An empty cell leaves the data cleared, so no Bitmap format reaches a drop and it is
            // refused.
            if (!(*cells)[i]->isEmpty())
                data.setPicture((*cells)[i]->picture());
        };
        h.drop = [this, tag, cells](int i, const DataObject& data, DropEffect& effect) {
            // A drop is accepted only onto an empty cell with a picture on offer; effect Move logs
            // as 2 and None as 0.
            const bool accept = data.hasFormat(ClipFormat::Bitmap) && (*cells)[i]->isEmpty();
            log << QStringLiteral("%1 drop %2 %3").arg(tag).arg(i).arg(accept ? "accepted" : "refused");
            effect = accept ? DropEffect::Move : DropEffect::None;
        };
        h.dragComplete = [this, tag](int i, DropEffect effect) {
            log << QStringLiteral("%1 complete %2 effect %3").arg(tag).arg(i).arg(int(effect));
        };
        // While refuseWhileMoving is set, every hover is refused, so no drop handler runs and
        // completion reports 0.
        h.wouldAccept = [this](int, const DataObject&) { return !refuseWhileMoving; };
        auto* array = new DragArray(h, this);
        for (int i = 0; i < count; ++i) {
            auto* cell = new ImageCell(i, this);
            cell->setGeometry(10 + 80 * i, top + 10, 65, 65);
            array->setUp(cell);
            // Only the left button starts a drag, and "returned" is logged only after beginDrag
            // comes back, so it ends each expected log.
            connect(cell, &Cell::mouseDown, array, [this, array, cell](int, Qt::MouseButton button) {
                if (button == Qt::LeftButton) {
                    array->beginDrag(cell);
                    log << QStringLiteral("returned");
                }
            });
            cells->append(cell);
        }
        return array;
    }
};

QPoint centreIn(QWidget* w)
{
    return w->mapTo(w->window(), w->rect().center());
}

// A real drag: the press starts it and blocks, so the moves and the release
// are queued first.
void dragWithMouse(QWidget* from, QWidget* to)
{
    QWindow* window = from->window()->windowHandle();
    const QPoint start = centreIn(from);
    // With no target, the release lands at (390, 5), which is outside every cell and outside the
    // outside widget.
    const QPoint end = to ? centreIn(to) : QPoint(390, 5);
    // The first move goes 10 pixels off the press point before heading to the target.
    QTimer::singleShot(30, [=] { QTest::mouseMove(window, start + QPoint(10, 10)); });
    QTimer::singleShot(60, [=] { QTest::mouseMove(window, end + QPoint(3, 3)); });
    QTimer::singleShot(90, [=] { QTest::mouseMove(window, end); });
    QTimer::singleShot(120, [=] { QTest::mouseRelease(window, Qt::LeftButton, {}, end); });
    QTest::mousePress(window, Qt::LeftButton, {}, start);
}

}  // namespace

class DragDropTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void handlersRunInOrderBeforeTheDragReturns();
    void letGoOutsideTheCellsCompletesWithNoEffect();
    void anotherArrayNeverSeesTheDrop();
    void refusalWhileMovingMeansNoDrop();
    void aDropFromAnotherProgramIsRefused();
    void anEmptyCellOffersNoPicture();
    void scriptedReleaseRunsTheSameProtocol();

private:
    std::unique_ptr<Board> board_;
};

void DragDropTest::init()
{
    board_ = std::make_unique<Board>();
    board_->show();
    QVERIFY(QTest::qWaitForWindowExposed(board_.get()));
}

void DragDropTest::cleanup()
{
    // The release script is static, so leaving it set would turn the next test's presses into
    // scripted drags.
    DragArray::setReleaseScript({});
    board_.reset();
}

void DragDropTest::handlersRunInOrderBeforeTheDragReturns()
{
    dragWithMouse(board_->ownCells[0], board_->ownCells[2]);
    QCOMPARE(board_->log, QStringList({"own start 0", "own drop 2 accepted", "own complete 0 effect 2", "returned"}));
}

void DragDropTest::letGoOutsideTheCellsCompletesWithNoEffect()
{
    dragWithMouse(board_->ownCells[0], board_->outside);
    QCOMPARE(board_->log, QStringList({"own start 0", "own complete 0 effect 0", "returned"}));
}

void DragDropTest::anotherArrayNeverSeesTheDrop()
{
    dragWithMouse(board_->ownCells[0], board_->otherCells[0]);
    // The other array's drop handler is never logged, so a drop across arrays completes with
    // effect 0.
    QCOMPARE(board_->log, QStringList({"own start 0", "own complete 0 effect 0", "returned"}));
}

void DragDropTest::refusalWhileMovingMeansNoDrop()
{
    board_->refuseWhileMoving = true;
    dragWithMouse(board_->ownCells[0], board_->ownCells[1]);
    QCOMPARE(board_->log, QStringList({"own start 0", "own complete 0 effect 0", "returned"}));
}

void DragDropTest::aDropFromAnotherProgramIsRefused()
{
    QMimeData mime;
    mime.setImageData(QImage(64, 64, QImage::Format_RGB32));
    mime.setData(QStringLiteral("application/x-zernita-drag"), "1");
    ImageCell* target = board_->ownCells[1];
    // A hand-made drop event that never went through beginDrag must leave the handlers untouched.
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QVERIFY(!drop.isAccepted());
    QVERIFY(board_->log.isEmpty());
    QVERIFY(target->isEmpty());
}

void DragDropTest::anEmptyCellOffersNoPicture()
{
    dragWithMouse(board_->ownCells[1], board_->ownCells[2]);
    // Cell 1 is empty, so the drop onto empty cell 2 finds no Bitmap and is refused.
    QCOMPARE(board_->log, QStringList({"own start 1", "own drop 2 refused", "own complete 1 effect 0", "returned"}));
}

void DragDropTest::scriptedReleaseRunsTheSameProtocol()
{
    QWidget* target = board_->ownCells[1];
    // The lambda captures target by reference, so each reassignment below changes where the next
    // release lands.
    DragArray::setReleaseScript([&](Cell*) { return target; });
    QTest::mousePress(board_->ownCells[0], Qt::LeftButton);
    target = board_->outside;
    QTest::mousePress(board_->ownCells[0], Qt::LeftButton);
    target = nullptr;
    // The handlers only log and never move the picture, so cell 0 can still be dragged a second
    // time; the right-button press starts nothing and adds nothing to the log.
    QTest::mousePress(board_->ownCells[0], Qt::RightButton);
    QCOMPARE(board_->log, QStringList({"own start 0", "own drop 1 accepted", "own complete 0 effect 2", "returned",
                                       "own start 0", "own complete 0 effect 0", "returned"}));
}

QTEST_MAIN(DragDropTest)
#include "test_drag_drop.moc"
