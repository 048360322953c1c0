/*
 * Checks the picture reader on files written into a temporary directory: a good JPEG loads at its
 * size, a losslessly encoded picture reads back unchanged, and each kind of damaged or missing
 * file gets a message naming what is wrong. Test inputs are made in memory, by encoding a colour
 * gradient as JPEG or as an unpacked picture and then patching the header fields that state the
 * size. Each damaged case is checked twice: readPicture's returned text must contain the expected
 * phrase, and loadPicture must fail with a message holding both the path and that phrase.
 */
#include "files/Picture.h"
#include "files/UnpackedPicture.h"
#include "support/DamagedFiles.h"
#include "support/Failures.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QImage gradient(int width, int height)
{
    // Red steps by 4 per column and wraps every 64 pixels (x = 70 gives 280 % 256 = 24); green
    // does the same down the rows.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 4 % 256, y * 4 % 256, 128));
    return image;
}

QByteArray jpeg(int width, int height)
{
    const QImage image = gradient(width, height);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

QByteArray claimingSize(QByteArray bytes, int side)
{
    // In a baseline frame header the height sits 5 bytes after the marker and the width 7, both
    // big-endian; 60000 is written as EA 60.
    const int sof = bytes.indexOf("\xFF\xC0");
    for (int at : {sof + 5, sof + 7}) {
        bytes[at] = char(side >> 8);
        bytes[at + 1] = char(side & 0xFF);
    }
    return bytes;
}

// An unpacked picture whose header says width × height, whatever it holds.
QByteArray claimingSize(QByteArray unpacked, quint32 width, quint32 height)
{
    // Width and height are little-endian 32-bit fields at offsets 4 and 8, so a 16 × 8 picture can
    // claim 16 × 9 without one more row of data.
    qToLittleEndian(width, unpacked.data() + 4);
    qToLittleEndian(height, unpacked.data() + 8);
    return unpacked;
}

}  // namespace

class PictureTest : public QObject {
    Q_OBJECT
private slots:
    void readsAGoodPicture();
    void unpackedPictureComesBackPixelForPixel();
    void emptyPathIsTheEmptyPicture();
    void namesWhatIsWrong_data();
    void namesWhatIsWrong();

private:
    QTemporaryDir dir_;
};

void PictureTest::readsAGoodPicture()
{
    // The name has Cyrillic letters and a space, so the load must handle a path that is not plain
    // ASCII.
    const QString path = dir_.filePath(QStringLiteral("кусок 1.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(jpeg(64, 64));
    file.close();
    const QPixmap picture = files::loadPicture(path);
    QCOMPARE(picture.size(), QSize(64, 64));
}

void PictureTest::unpackedPictureComesBackPixelForPixel()
{
    // Odd sizes, 37 × 21, so a reader that pads rows or assumes even sizes would not return the
    // same picture.
    const QImage original = gradient(37, 21);
    const QString path = dir_.filePath(QStringLiteral("надпись.pix"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(files::unpacked::encode(original));
    file.close();
    QImage read;
    // readPicture answers with an empty string on success and fills the image.
    QCOMPARE(files::readPicture(path, &read), QString());
    QCOMPARE(read, original);
}

void PictureTest::emptyPathIsTheEmptyPicture()
{
    QVERIFY(files::loadPicture(QString()).isNull());
}

void PictureTest::namesWhatIsWrong_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // False means no file is written at all, so the path does not exist.
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("problem");
    const QByteArray good = jpeg(64, 64);
    QTest::newRow("missing") << QByteArray() << false << "не найден";
    QTest::newRow("zero bytes") << QByteArray() << true << "пуст";
    QTest::newRow("garbage") << QByteArray(2000, '\x13') << true << "не является картинкой";
    // Keeps the first two thirds of the file and drops the end marker with the rest.
    QTest::newRow("truncated JPEG") << good.left(good.size() * 2 / 3) << true << "обрезан";
    // libjpeg only warns of these and hands back a picture grey from the cut on.
    QTest::newRow("half, with the end marker put back")
        << damaged::halfWithEndMarker(jpeg(256, 256)) << true << "обрезан";
    QTest::newRow("header claims 4000 x 4000 over a short body")
        << damaged::jpegClaiming(good, 4000, 4000) << true << "обрезан";
    // Both sizes are stated in a header that is otherwise whole, so the reader must refuse them as
    // too big rather than as cut short.
    QTest::newRow("header claims 60000 x 60000") << claimingSize(good, 60000) << true << "слишком велика";
    QTest::newRow("header claims 9000 x 9000") << claimingSize(good, 9000) << true << "слишком велика";
    const QByteArray unpacked = files::unpacked::encode(gradient(16, 8));
    QTest::newRow("truncated unpacked") << unpacked.chopped(5) << true << "обрезан";
    QTest::newRow("unpacked, header only") << unpacked.left(files::unpacked::kHeaderBytes) << true << "обрезан";
    // Eight rows of data under a header claiming nine leaves the body one row short.
    QTest::newRow("unpacked claiming more rows") << claimingSize(unpacked, 16, 9) << true << "обрезан";
    QTest::newRow("unpacked claiming 60000 x 60000") << claimingSize(unpacked, 60000, 60000) << true << "испорчена";
    QTest::newRow("unpacked claiming no width") << claimingSize(unpacked, 0, 8) << true << "испорчена";
}

void PictureTest::namesWhatIsWrong()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, present);
    QFETCH(QString, problem);
    // Every row is written under a .jpg name, the unpacked ones too.
    const QString path = dir_.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".jpg"));
    if (present) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The QFile goes out of scope at the end of this block, which closes it and writes the
        // bytes before the reader opens the path.
        file.write(bytes);
    }

    QImage image;
    const QString said = files::readPicture(path, &image);
    QVERIFY2(said.contains(problem), qPrintable(said));

    // loadPicture is expected to fail here; failureOf collects its message, which must also say
    // which file it was.
    const QString message = failureOf([&] { files::loadPicture(path); });
    QVERIFY2(message.contains(path) && message.contains(problem), qPrintable(message));
}

QTEST_MAIN(PictureTest)
#include "test_picture.moc"
