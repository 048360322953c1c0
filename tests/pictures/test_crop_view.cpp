// The frame over the photo in zernita-pictures: moved and resized with the
// keys, the wheel and the mouse, always 5 : 7 and inside the photo.
#include "CropView.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const QSize kPhoto(1000, 700);  // a key step is 7 points, 70 with Shift
// Exactly 5 : 7 (250 × 7 = 350 × 5 = 1750) and clear of every edge, so steps of 7 or 70 points
// reach an edge only in the rows that aim at one.
const QRect kStart(300, 100, 250, 350);

// Width × 7 may differ from height × 5 by at most 7, so the width may be one point off the exact
// ratio after rounding; for example, height 343 gives width 245 exactly.
bool isPortrait57(QRect r)
{
    return std::abs(r.width() * 7 - r.height() * 5) <= 7;
}

// One key, held with its modifiers and clicked the given number of times in a row.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int times;
};

}  // namespace

// Needed so that a QList<Key> can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(QList<Key>)

class TestCropView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsWithTheMiddleOfThePhoto();
    void movesWithKeys_data();
    void movesWithKeys();
    void resizesAroundItsCentre_data();
    void resizesAroundItsCentre();
    void followsTheMouse();

private:
    // Made afresh in init and dropped in cleanup, so every data row starts from a new widget with
    // the middle crop.
    std::unique_ptr<CropView> view_;
};

void TestCropView::init()
{
    view_ = std::make_unique<CropView>();
    // At half the photo's size, a widget point is two photo points; followsTheMouse halves and
    // doubles its coordinates on this.
    view_->resize(500, 350);  // half the photo's size
    QImage photo(kPhoto, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    view_->setPhoto(photo);
    view_->show();
    // Key and mouse clicks sent before the window is exposed could be lost, so every test waits
    // here.
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
}

void TestCropView::cleanup()
{
    view_.reset();
}

void TestCropView::startsWithTheMiddleOfThePhoto()
{
    // The tallest 5 : 7 frame in 1000 × 700 is 500 × 700, and centring it leaves (1000 − 500) / 2
    // = 250 on each side.
    QCOMPARE(view_->crop(), QRect(250, 0, 500, 700));
}

void TestCropView::movesWithKeys_data()
{
    QTest::addColumn<QList<Key>>("keys");
    QTest::addColumn<QRect>("crop");
    QTest::newRow("left") << QList<Key>{{Qt::Key_Left, Qt::NoModifier, 1}} << kStart.translated(-7, 0);
    QTest::newRow("shift and left") << QList<Key>{{Qt::Key_Left, Qt::ShiftModifier, 1}} << kStart.translated(-70, 0);
    QTest::newRow("down twice") << QList<Key>{{Qt::Key_Down, Qt::NoModifier, 2}} << kStart.translated(0, 14);
    // Twenty Shift steps would be 1400 points, but the right edge stops at 1000, so the left edge
    // ends at 1000 − 250 = 750.
    QTest::newRow("far right stops at the edge")
        << QList<Key>{{Qt::Key_Right, Qt::ShiftModifier, 20}} << QRect(750, 100, 250, 350);
    // Five Shift steps would move 350 points up from y 100; the frame stops at the top, y 0.
    QTest::newRow("far up stops at the edge")
        << QList<Key>{{Qt::Key_Up, Qt::ShiftModifier, 5}} << QRect(300, 0, 250, 350);
    QTest::newRow("other keys do nothing") << QList<Key>{{Qt::Key_A, Qt::NoModifier, 1}} << kStart;
}

void TestCropView::movesWithKeys()
{
    QFETCH(QList<Key>, keys);
    QFETCH(QRect, crop);
    view_->setCrop(kStart);
    // Confirms that kStart is taken unchanged, so the final comparison measures only the keys.
    QCOMPARE(view_->crop(), kStart);
    for (const Key& key : keys)
        for (int i = 0; i < key.times; ++i)
            QTest::keyClick(view_.get(), key.key, key.modifiers);
    QCOMPARE(view_->crop(), crop);
}

void TestCropView::resizesAroundItsCentre_data()
{
    QTest::addColumn<QList<Key>>("keys");
    QTest::addColumn<int>("height");
    // One plain step takes 7 points off the height, 350 → 343, and so 5 off the width, 250 → 245;
    // with Shift, plus adds 70, giving 420 × 300.
    QTest::newRow("minus") << QList<Key>{{Qt::Key_Minus, Qt::NoModifier, 1}} << 343;
    QTest::newRow("plus with shift") << QList<Key>{{Qt::Key_Plus, Qt::ShiftModifier, 1}} << 420;
    // Ten Shift steps would ask for 1050; the height stops at the photo's 700.
    QTest::newRow("never taller than the photo") << QList<Key>{{Qt::Key_Plus, Qt::ShiftModifier, 10}} << 700;
    // Ten Shift steps down would go below zero; the smallest frame is 7 × 5.
    QTest::newRow("never lower than seven points") << QList<Key>{{Qt::Key_Minus, Qt::ShiftModifier, 10}} << 7;
}

void TestCropView::resizesAroundItsCentre()
{
    QFETCH(QList<Key>, keys);
    QFETCH(int, height);
    view_->setCrop(kStart);
    // The spy starts after setCrop, so it records only the changes the keys make.
    QSignalSpy changed(view_.get(), &CropView::cropChanged);
    for (const Key& key : keys)
        for (int i = 0; i < key.times; ++i)
            QTest::keyClick(view_.get(), key.key, key.modifiers);
    const QRect crop = view_->crop();
    QCOMPARE(crop.height(), height);
    QVERIFY(isPortrait57(crop));
    QVERIFY(QRect(QPoint(0, 0), kPhoto).contains(crop));
    QVERIFY(!changed.isEmpty());
    // The last signal's first argument must be the crop that crop() reports afterwards.
    QCOMPARE(changed.last().at(0).toRect(), crop);
    // At full height the frame is pushed back inside the photo and its centre moves, so the centre
    // is checked only below 700, allowing 2 points of rounding.
    if (height < kPhoto.height()) {
        QVERIFY((crop.center() - kStart.center()).manhattanLength() <= 2);
    }
}

void TestCropView::followsTheMouse()
{
    view_->setCrop(kStart);
    // The widget shows the photo at half size.
    const QPoint inside(kStart.center() / 2);
    QTest::mousePress(view_.get(), Qt::LeftButton, Qt::NoModifier, inside);
    // A drag of (20, 10) widget points is (40, 20) photo points at half scale.
    QTest::mouseMove(view_.get(), inside + QPoint(20, 10));
    QTest::mouseRelease(view_.get(), Qt::LeftButton, Qt::NoModifier, inside + QPoint(20, 10));
    QCOMPARE(view_->crop(), kStart.translated(40, 20));

    // The corner makes it smaller, the top left corner staying.
    const QRect moved = view_->crop();
    // The moved frame is (340, 120, 250, 350); its far corner (590, 470) halves to (295, 235), and
    // 2 points in from that is (293, 233), just inside the bottom right corner.
    const QPoint corner = (moved.topLeft() + QPoint(moved.width(), moved.height())) / 2 - QPoint(2, 2);
    QTest::mousePress(view_.get(), Qt::LeftButton, Qt::NoModifier, corner);
    // 35 widget points up is 70 photo points off the height, 350 → 280, so 5 : 7 asks for a width
    // of 200.
    QTest::mouseMove(view_.get(), corner - QPoint(0, 35));
    QTest::mouseRelease(view_.get(), Qt::LeftButton, Qt::NoModifier, corner - QPoint(0, 35));
    QCOMPARE(view_->crop().topLeft(), moved.topLeft());
    QCOMPARE(view_->crop().height(), moved.height() - 70);
    QVERIFY(isPortrait57(view_->crop()));

    // A press outside the frame moves nothing.
    const QRect resized = view_->crop();
    // (5, 5) is (10, 10) in the photo, well left of and above the frame at (340, 120).
    QTest::mousePress(view_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseMove(view_.get(), QPoint(60, 60));
    QTest::mouseRelease(view_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    QCOMPARE(view_->crop(), resized);
}

QTEST_MAIN(TestCropView)
#include "test_crop_view.moc"
