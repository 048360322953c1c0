/*
 * Builds cursor files byte by byte and checks files::parseCursor against them. Good files must
 * give back the picture and hot spot with an empty message. Broken ones must give a message
 * holding the row's phrase and leave the image null. cursorFile() writes the 6-byte header, one
 * 16-byte directory entry and a BMP at offset 22, so the refusal rows can spoil single bytes at
 * known offsets. The last test writes a cut file to disk and checks that loadCursor fails with a
 * message naming its path.
 */
#include "files/CursorFile.h"
#include "support/DamagedFiles.h"
#include "support/Failures.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// A .cur file as Windows writes it: one directory entry with the hot spot,
// then a BMP with a doubled height, its colour rows bottom-up and the AND mask.
// The picture: an opaque red square in the top-left quarter, the rest clear.
QByteArray cursorFile(int bitCount, QPoint hotSpot, int size = 32)
{
    // The top-left quarter is opaque; for size 32 that is x and y below 16.
    auto opaque = [size](int x, int y) { return x < size / 2 && y < size / 2; };

    QByteArray bmp;
    put32(bmp, 40);
    put32(bmp, size);
    // The BMP height counts the colour rows and the mask rows, so it is twice the picture.
    put32(bmp, size * 2);
    put16(bmp, 1);
    put16(bmp, bitCount);
    put32(bmp, 0);
    put32(bmp, 0);
    put32(bmp, 0);
    put32(bmp, 0);
    // The colours-used field: a 1-bit picture carries a two-entry palette, others none.
    put32(bmp, bitCount == 1 ? 2 : 0);
    put32(bmp, 0);
    if (bitCount == 1) {
        put32(bmp, 0x00000000);  // index 0: black
        put32(bmp, 0x00FF0000);  // index 1: red (BGRX)
    }
    // Rows are padded to whole 4-byte words: 32 pixels at 32 bits give 128 bytes, at 1 bit give 4
    // bytes.
    const int xorStride = ((size * bitCount + 31) / 32) * 4;
    // The first row written is the bottom one, so the reader must flip the rows to put the red
    // square at the top.
    for (int row = size - 1; row >= 0; --row) {
        QByteArray line(xorStride, '\0');
        for (int x = 0; x < size; ++x) {
            if (bitCount == 32) {
                if (opaque(x, row)) {
                    // Pixels are stored blue, green, red, alpha, so byte 2 is red and byte 3 is
                    // alpha.
                    line[x * 4 + 2] = char(0xFF);
                    line[x * 4 + 3] = char(0xFF);
                }
            } else if (opaque(x, row)) {
                // The highest bit is the leftmost pixel; a set bit picks palette index 1, red.
                line[x / 8] = char(line[x / 8] | (0x80 >> (x % 8)));
            }
        }
        bmp.append(line);
    }
    // A set mask bit marks a clear pixel; for size 32 each mask row is 4 bytes, 128 bytes in all.
    const int andStride = ((size + 31) / 32) * 4;
    for (int row = size - 1; row >= 0; --row) {
        QByteArray line(andStride, '\0');
        for (int x = 0; x < size; ++x)
            if (!opaque(x, row))
                line[x / 8] = char(line[x / 8] | (0x80 >> (x % 8)));
        bmp.append(line);
    }

    QByteArray file;
    put16(file, 0);
    // Type 2 marks a cursor, at byte 2 of the file; the refusal rows set it to 1 for an icon.
    put16(file, 2);
    put16(file, 1);
    // A single byte each: for size 512 this wraps to 0, so only the BMP header gives the real
    // size.
    file.append(char(size));
    file.append(char(size));
    file.append(char(0));
    file.append(char(0));
    // The hot spot's x sits at file byte 10, its y at 12.
    put16(file, quint16(hotSpot.x()));
    put16(file, quint16(hotSpot.y()));
    put32(file, quint32(bmp.size()));
    // The BMP starts after the 6-byte header and the 16-byte entry.
    put32(file, 22);
    return file + bmp;
}

}  // namespace

class CursorFileTest : public QObject {
    Q_OBJECT
private slots:
    void readsPictureAndHotSpot_data();
    void readsPictureAndHotSpot();
    void readsAPngCursorUpToTheLargestSize();
    void refusesBrokenFiles_data();
    void refusesBrokenFiles();
    void loadingABrokenFileFailsNamingIt();
};

void CursorFileTest::readsPictureAndHotSpot_data()
{
    QTest::addColumn<int>("bitCount");
    QTest::addColumn<QPoint>("hotSpot");
    QTest::newRow("32-bit with alpha") << 32 << QPoint(5, 1);
    QTest::newRow("1-bit monochrome") << 1 << QPoint(0, 0);
    QTest::newRow("hot spot at the far corner") << 32 << QPoint(31, 31);
}

void CursorFileTest::readsPictureAndHotSpot()
{
    QFETCH(int, bitCount);
    QFETCH(QPoint, hotSpot);
    files::CursorImage cursor;
    QCOMPARE(files::parseCursor(cursorFile(bitCount, hotSpot), &cursor), QString());
    QCOMPARE(cursor.hotSpot, hotSpot);
    QCOMPARE(cursor.image.size(), QSize(32, 32));
    // Rows are stored bottom-up: the red square must come out at the top.
    QCOMPARE(QColor(cursor.image.pixel(2, 2)), QColor(255, 0, 0));
    QCOMPARE(qAlpha(cursor.image.pixel(2, 2)), 255);
    QCOMPARE(qAlpha(cursor.image.pixel(20, 20)), 0);
    QCOMPARE(qAlpha(cursor.image.pixel(2, 20)), 0);
}

void CursorFileTest::readsAPngCursorUpToTheLargestSize()
{
    files::CursorImage cursor;
    QCOMPARE(files::parseCursor(damaged::pngCursor(QSize(256, 256), QPoint(255, 3)), &cursor), QString());
    QCOMPARE(cursor.image.size(), QSize(256, 256));
    QCOMPARE(cursor.hotSpot, QPoint(255, 3));
}

void CursorFileTest::refusesBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    const QByteArray good = cursorFile(32, QPoint(3, 3));
    QByteArray icon = good;
    icon[2] = 1;  // type 1 is an icon, not a cursor
    QByteArray hotSpotOutside = good;
    // Puts x at 40, beyond a 32-pixel picture.
    hotSpotOutside[10] = 40;
    QByteArray compressed = good;
    // The compression field is 16 bytes into the BMP header; 1 marks a compressed bitmap.
    compressed[22 + 16] = 1;

    QTest::newRow("empty") << QByteArray() << "пуст";
    // Ten bytes end inside the directory entry, and 40 bytes end 18 bytes into the 40-byte BMP
    // header.
    QTest::newRow("only the directory") << good.left(10) << "обрезан";
    QTest::newRow("cut in the header") << good.left(40) << "обрезан";
    QTest::newRow("cut in the colours") << good.left(good.size() / 2) << "обрезан";
    // Drops the last 64 bytes, half of the 128-byte mask.
    QTest::newRow("mask missing") << good.left(good.size() - 64) << "обрезан";
    QTest::newRow("garbage") << QByteArray(500, 'x') << "не является курсором";
    QTest::newRow("an icon") << icon << "не является курсором";
    QTest::newRow("hot spot outside") << hotSpotOutside << "вне картинки";
    QTest::newRow("compressed bitmap") << compressed << "сжат";
    QTest::newRow("bitmap 512 x 512") << cursorFile(32, QPoint(3, 3), 512) << "слишком велик (512 × 512 точек";
    // Sent to the X server at the first hover, it broke the connection.
    QTest::newRow("PNG 2048 x 2048") << damaged::pngCursor(QSize(2048, 2048)) << "слишком велик (2048 × 2048 точек";
    QTest::newRow("PNG 257 x 16") << damaged::pngCursor(QSize(257, 16)) << "слишком велик (257 × 16 точек";
    QByteArray pngWithoutHeader = damaged::pngCursor(QSize(16, 16));
    pngWithoutHeader.replace("IHDR", "JUNK");
    QTest::newRow("PNG without its header") << pngWithoutHeader << "PNG не читается";
    QByteArray pngClaimingNoWidth = damaged::pngCursor(QSize(16, 16));
    // In a PNG, the IHDR width sits 16 bytes after the start; with the picture following the
    // 22-byte directory, this sets the width to 0.
    qToBigEndian<quint32>(0, pngClaimingNoWidth.data() + 22 + 16);
    QTest::newRow("PNG claiming no width") << pngClaimingNoWidth << "неверный размер";
}

void CursorFileTest::refusesBrokenFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    files::CursorImage cursor;
    const QString said = files::parseCursor(bytes, &cursor);
    QVERIFY2(said.contains(problem), qPrintable(said));
    // A refused file must leave no partial picture behind.
    QVERIFY(cursor.image.isNull());
}

void CursorFileTest::loadingABrokenFileFailsNamingIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("h_point.cur"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Keeps the first 100 bytes, which end inside the colour rows.
    file.write(cursorFile(32, QPoint(1, 1)).left(100));
    file.close();

    const QString message = failureOf([&] { files::loadCursor(path); });
    QVERIFY2(message.contains(path) && message.contains(QStringLiteral("обрезан")), qPrintable(message));
}

QTEST_MAIN(CursorFileTest)
#include "test_cursor_file.moc"
