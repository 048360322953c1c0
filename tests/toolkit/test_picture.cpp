/*
 * Checks the picture reader with files written into a temporary folder. A good JPEG must load at
 * its size. Missing, empty, garbled, cut and oversized files must each get a message naming what
 * is wrong, both from readPicture and in the failure of loadPicture, which must also name the
 * path.
 */
#include "support/Failures.h"
#include "toolkit/Picture.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Red grows by 4 per column and green by 4 per row, wrapping at 256, so a 64 × 64 picture runs
// once through each; it is saved as JPEG at quality 90.
QByteArray jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 4 % 256, y * 4 % 256, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// Rewrites the first SOF0 segment (FF C0), whose height sits 5 bytes after the marker and width 7
// bytes after, both big-endian. For 60000 = 0xEA60, the two bytes at each place become 0xEA and
// 0x60.
QByteArray claimingSize(QByteArray bytes, int side)
{
    const int sof = bytes.indexOf("\xFF\xC0");
    for (int at : {sof + 5, sof + 7}) {
        bytes[at] = char(side >> 8);
        bytes[at + 1] = char(side & 0xFF);
    }
    return bytes;
}

}  // namespace

class PictureTest : public QObject {
    Q_OBJECT
private slots:
    void readsAGoodPicture();
    void emptyPathIsTheEmptyPicture();
    void namesWhatIsWrong_data();
    void namesWhatIsWrong();

private:
    QTemporaryDir dir_;
};

void PictureTest::readsAGoodPicture()
{
    const QString path = dir_.filePath(QStringLiteral("кусок 1.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(jpeg(64, 64));
    file.close();
    const QPixmap picture = toolkit::loadPicture(path);
    QCOMPARE(picture.size(), QSize(64, 64));
}

void PictureTest::emptyPathIsTheEmptyPicture()
{
    QVERIFY(toolkit::loadPicture(QString()).isNull());
}

void PictureTest::namesWhatIsWrong_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("problem");
    const QByteArray good = jpeg(64, 64);
    QTest::newRow("missing") << QByteArray() << false << "не найден";
    QTest::newRow("zero bytes") << QByteArray() << true << "пуст";
    QTest::newRow("garbage") << QByteArray(2000, '\x13') << true << "не является картинкой";
    QTest::newRow("truncated JPEG") << good.left(good.size() * 2 / 3) << true << "обрезан";
    // Both claims are expected to be refused as too big, so 9000 × 9000 is already over the
    // reader's limit.
    QTest::newRow("header claims 60000 x 60000") << claimingSize(good, 60000) << true << "слишком велика";
    QTest::newRow("header claims 9000 x 9000") << claimingSize(good, 9000) << true << "слишком велика";
}

void PictureTest::namesWhatIsWrong()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, present);
    QFETCH(QString, problem);
    // The file is named after the data tag. For the missing row nothing is written, so no file
    // exists at that path.
    const QString path = dir_.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".jpg"));
    if (present) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QImage image;
    const QString said = toolkit::readPicture(path, &image);
    QVERIFY2(said.contains(problem), qPrintable(said));

    const QString message = failureOf([&] { toolkit::loadPicture(path); });
    QVERIFY2(message.contains(path) && message.contains(problem), qPrintable(message));
}

QTEST_MAIN(PictureTest)
#include "test_picture.moc"
