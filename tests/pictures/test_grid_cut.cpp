// A whole picture cut at run time into every grid of both ladders: the
// pieces put back side by side give the whole picture again, pixel for
// pixel, with no seam and no overlap, at the tree's sizes and at sides that
// do not divide evenly.
#include "game/Ladder.h"
#include "pictures/GridCut.h"

#include <QPainter>
#include <QtTest>

#include <algorithm>

namespace {

// Every pixel tells where it stands, so a piece put back one pixel off, or
// cut from the wrong place, shows.
QImage numberedPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8)));
    return image;
}

}  // namespace

class GridCutTest : public QObject {
    Q_OBJECT
private slots:
    void piecesTileTheWhole_data();
    void piecesTileTheWhole();
    void edges_data();
    void edges();
    void tooSmallOrNoGridGivesNoPieces_data();
    void tooSmallOrNoGridGivesNoPieces();
};

void GridCutTest::piecesTileTheWhole_data()
{
    QTest::addColumn<QSize>("whole");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    const QList<QPair<const char*, QSize>> pictureSizes{
        {"picture", {320, 448}}, {"picture@2x", {640, 896}}, {"odd", {321, 449}}};
    const QList<QPair<const char*, QSize>> storySizes{
        {"story", {320, 320}}, {"story@2x", {640, 640}}, {"odd", {97, 101}}};
    for (const auto& [name, size] : pictureSizes)
        for (const game::LadderStep& step : game::ladder(game::Puzzle::Picture))
            QTest::addRow("%s %d", name, step.pieces) << size << step.columns << step.rows;
    for (const auto& [name, size] : storySizes)
        for (const game::LadderStep& step : game::ladder(game::Puzzle::Story))
            QTest::addRow("%s %d", name, step.pieces) << size << step.columns << step.rows;
    QTest::newRow("one pixel a piece") << QSize(5, 7) << 5 << 7;
}

void GridCutTest::piecesTileTheWhole()
{
    QFETCH(QSize, whole);
    QFETCH(int, columns);
    QFETCH(int, rows);
    const QImage picture = numberedPicture(whole);
    const QList<QImage> pieces = pictures::cutGrid(picture, columns, rows);
    QCOMPARE(pieces.size(), qsizetype(columns) * rows);

    // Put back by their numbers, each at the place the game shows piece n:
    // after the pieces to its left and above it.
    QImage assembled(whole, QImage::Format_RGB32);
    assembled.fill(Qt::black);
    QImage covered(whole, QImage::Format_Grayscale8);
    covered.fill(0);
    int narrowest = whole.width(), widest = 0, lowest = whole.height(), tallest = 0;
    int top = 0;
    for (int row = 0; row < rows; ++row) {
        int left = 0;
        const int height = pieces[row * columns].height();
        for (int column = 0; column < columns; ++column) {
            const QImage& piece = pieces[row * columns + column];
            QCOMPARE(piece.height(), height);
            for (int y = 0; y < piece.height(); ++y)
                for (int x = 0; x < piece.width(); ++x) {
                    QVERIFY2(left + x < whole.width() && top + y < whole.height(), "a piece reaches past the picture");
                    QVERIFY2(qGray(covered.pixel(left + x, top + y)) == 0, "two pieces overlap");
                    covered.setPixel(left + x, top + y, qRgb(255, 255, 255));
                    assembled.setPixel(left + x, top + y, piece.pixel(x, y));
                }
            narrowest = std::min(narrowest, piece.width());
            widest = std::max(widest, piece.width());
            left += piece.width();
        }
        QCOMPARE(left, whole.width());
        lowest = std::min(lowest, height);
        tallest = std::max(tallest, height);
        top += height;
    }
    QCOMPARE(top, whole.height());
    QCOMPARE(assembled, picture);
    // Fair pieces: none more than a pixel wider or taller than another.
    QVERIFY(widest - narrowest <= 1);
    QVERIFY(tallest - lowest <= 1);
}

void GridCutTest::edges_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("parts");
    QTest::addColumn<QList<int>>("edges");
    QTest::newRow("320 in 5, the designed pieces") << 320 << 5 << QList<int>{0, 64, 128, 192, 256, 320};
    QTest::newRow("320 in 2") << 320 << 2 << QList<int>{0, 160, 320};
    QTest::newRow("320 in 3, rounded") << 320 << 3 << QList<int>{0, 107, 213, 320};
    QTest::newRow("448 in 3") << 448 << 3 << QList<int>{0, 149, 299, 448};
    QTest::newRow("448 in 6") << 448 << 6 << QList<int>{0, 75, 149, 224, 299, 373, 448};
    QTest::newRow("a half rounds up") << 5 << 2 << QList<int>{0, 3, 5};
}

void GridCutTest::edges()
{
    QFETCH(int, length);
    QFETCH(int, parts);
    QFETCH(QList<int>, edges);
    for (int k = 0; k <= parts; ++k)
        QCOMPARE(pictures::gridEdge(length, parts, k), edges[k]);
}

void GridCutTest::tooSmallOrNoGridGivesNoPieces_data()
{
    QTest::addColumn<QSize>("whole");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("narrower than the columns") << QSize(4, 100) << 5 << 7;
    QTest::newRow("lower than the rows") << QSize(100, 6) << 5 << 7;
    QTest::newRow("no picture") << QSize(0, 0) << 2 << 2;
    QTest::newRow("no columns") << QSize(320, 448) << 0 << 2;
    QTest::newRow("negative rows") << QSize(320, 448) << 2 << -1;
}

void GridCutTest::tooSmallOrNoGridGivesNoPieces()
{
    QFETCH(QSize, whole);
    QFETCH(int, columns);
    QFETCH(int, rows);
    const QImage picture = whole.isEmpty() ? QImage() : numberedPicture(whole);
    QVERIFY(pictures::cutGrid(picture, columns, rows).isEmpty());
}

QTEST_APPLESS_MAIN(GridCutTest)
#include "test_grid_cut.moc"
