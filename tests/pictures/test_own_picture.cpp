// A photo cut into the puzzle's picture: loaded upright, cropped 5 : 7,
// scaled, cut into the 35 pieces and written; and the check that a child
// can solve what comes out.
#include "PhotoFixtures.h"
#include "assets/AssetPaths.h"
#include "pictures/OwnPicture.h"
#include "pictures/PictureCheck.h"
#include "pictures/SlotWriter.h"
#include "support/Devices.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace pictures;
using namespace photofixtures;

namespace {

// JPEG keeps colours within a few steps.
constexpr double kJpegTolerance = 6;

// A null image is returned as is; any other is turned into RGB32, so pixels compare in one format
// whatever the file held.
QImage loadFile(const QString& path)
{
    QImage image(path);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Returns 0 when neither header is found, and the test expects 4 from a CMYK file.
int jpegComponents(const QByteArray& jpeg)
{
    // The frame header (SOF0 or SOF2) names the number of colour components.
    for (const char* marker : {"\xff\xc0", "\xff\xc2"}) {
        // A baseline frame header (SOF0) is looked for first, then a progressive one (SOF2).
        const int at = jpeg.indexOf(QByteArray(marker, 2));
        if (at >= 0)
            return quint8(jpeg.at(at + 9));
    }
    return 0;
}

}  // namespace

class TestOwnPicture : public QObject {
    Q_OBJECT
private slots:
    void cutsAPhotoIntoASlot_data();
    void cutsAPhotoIntoASlot();
    void writesDoubleSizeSiblingsWhereThePhotoHasThePixels_data();
    void writesDoubleSizeSiblingsWhereThePhotoHasThePixels();
    void turnsTheStoredPictureUpright_data();
    void turnsTheStoredPictureUpright();
    void readsCmykJpeg();
    void laysTransparencyOnWhite();
    void refusesWhatIsNoPhoto_data();
    void refusesWhatIsNoPhoto();
    void fitsTheCropInsideThePhoto_data();
    void fitsTheCropInsideThePhoto();

    void flatPictureHasEveryPieceFlagged();
    void repeatedSquaresAreFoundAlike();
    void realSceneHasNoFinding();
    void explainsInPlainRussian();

private:
    // One directory serves every test function; the file and slot names carry the data tag, so
    // rows do not overwrite each other.
    QTemporaryDir dir_;
};

void TestOwnPicture::cutsAPhotoIntoASlot_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("grey");
    QTest::newRow("landscape jpeg") << QSize(900, 500) << "jpg" << false;
    QTest::newRow("portrait jpeg") << QSize(500, 900) << "jpg" << false;
    QTest::newRow("exactly 5:7 png") << QSize(320, 448) << "png" << false;
    // Smaller than the 320 × 448 picture in both directions, so it must be enlarged.
    QTest::newRow("tiny, enlarged") << QSize(20, 13) << "png" << false;
    // A crop one point high must still give a full picture.
    QTest::newRow("one pixel high") << QSize(40, 1) << "bmp" << false;
    QTest::newRow("greyscale jpeg") << QSize(640, 480) << "jpg" << true;
}

// The 36 files have the game's names and sizes, the pieces tile 0.jpg, and
// 0.jpg is the middle of the photo.
void TestOwnPicture::cutsAPhotoIntoASlot()
{
    QFETCH(QSize, size);
    QFETCH(QString, format);
    QFETCH(bool, grey);
    QImage original = scene(size);
    if (grey)
        original = original.convertToFormat(QImage::Format_Grayscale8);
    const QString file = dir_.filePath(QStringLiteral("photo.") + format);
    // Quality 95 keeps the saved JPEG close enough for the tolerance below.
    QVERIFY(original.save(file, nullptr, 95));

    const Photo photo = loadPhoto(file);
    QVERIFY2(photo.error.isEmpty(), qPrintable(photo.error));
    // The photo keeps its own size; scaling happens only in wholePicture.
    QCOMPARE(photo.image.size(), size);
    const QRect crop = centredCrop(photo.image.size());
    QVERIFY(QRect(QPoint(0, 0), size).contains(crop));
    const QImage whole = wholePicture(photo.image, crop);
    // Whatever the photo, the whole picture is 320 × 448, which is 5 : 7.
    QCOMPARE(whole.size(), QSize(320, 448));

    const QString slot = dir_.filePath(QStringLiteral("slot-") + QTest::currentDataTag());
    // writeSlot gives an empty string when everything was written.
    QCOMPARE(writeSlot(slot, whole, cutPieces(whole)), QString());
    // The whole picture, 0.jpg, and the 35 pieces.
    QCOMPARE(QDir(slot).entryList(QDir::Files).size(), 36);
    const QImage written = loadFile(slot + QStringLiteral("/0.jpg"));
    QCOMPARE(written.size(), QSize(320, 448));
    // Compared with a picture cut from the original image and not from the loaded one, so faults
    // in loading show too.
    QVERIFY(meanDifference(written, wholePicture(original, crop)) < kJpegTolerance);
    for (int n = 1; n <= kPieces; ++n) {
        const QImage piece = loadFile(slot + QLatin1Char('/') + assets::pieceFileName(n));
        // 320 / 5 = 448 / 7 = 64, so every piece is square.
        QCOMPARE(piece.size(), QSize(64, 64));
        // Each piece must match its own place in the written whole, which shows that the pieces
        // tile 0.jpg.
        const double diff = meanDifference(piece, written.copy(pieceRect(n)));
        QVERIFY2(diff < kJpegTolerance, qPrintable(QStringLiteral("piece %1 differs by %2").arg(n).arg(diff)));
    }
}

void TestOwnPicture::writesDoubleSizeSiblingsWhereThePhotoHasThePixels_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("wanted");  // the crop the parent asked for; empty: the middle
    QTest::addColumn<bool>("siblings");
    // The siblings need a crop of at least 640 × 896 photo points: here the centred crop is 1000
    // high and about 714 wide.
    QTest::newRow("big photo") << QSize(1400, 1000) << QRect() << true;
    QTest::newRow("exactly twice the picture") << QSize(640, 896) << QRect() << true;
    // A centred crop is at most 895 points high here, one short of 896, so no siblings.
    QTest::newRow("one row short of twice") << QSize(700, 895) << QRect() << false;
    QTest::newRow("small photo") << QSize(500, 700) << QRect() << false;
    // A 300 × 420 crop has too few points however large the photo is.
    QTest::newRow("big photo, small part of it") << QSize(2000, 1500) << QRect(100, 100, 300, 420) << false;
    // 700 × 980 is more than 640 × 896, so the siblings are written.
    QTest::newRow("big photo, big part of it") << QSize(2000, 1500) << QRect(900, 200, 700, 980) << true;
}

// The slot held a picture with double-size siblings before: the new one
// brings its own, twice the size and cut the same way, or where the crop is
// too small for them none, and the old ones are gone with the old picture.
void TestOwnPicture::writesDoubleSizeSiblingsWhereThePhotoHasThePixels()
{
    QFETCH(QSize, size);
    QFETCH(QRect, wanted);
    QFETCH(bool, siblings);
    const QString slot = dir_.filePath(QStringLiteral("twice-") + QTest::currentDataTag());
    // Mirrored both ways, so the old picture differs from the new one and stale files would show.
    const QImage before = scene(QSize(1500, 2100)).mirrored(true, true);
    const QRect beforeCrop = centredCrop(before.size());
    const QImage beforeWhole = wholePicture(before, beforeCrop);
    QCOMPARE(writeSlot(slot, beforeWhole, cutPieces(beforeWhole), twicePicture(before, beforeCrop)), QString());
    // 36 ordinary files and 36 double-size siblings.
    QCOMPARE(QDir(slot).entryList(QDir::Files).size(), 72);

    const QImage photo = scene(size);
    const QRect crop = wanted.isEmpty() ? centredCrop(size) : fittedCrop(wanted, size);
    const QImage whole = wholePicture(photo, crop);
    const TwicePicture twice = twicePicture(photo, crop);
    QCOMPARE(writeSlot(slot, whole, cutPieces(whole), twice), QString());
    QCOMPARE(QDir(slot).entryList({QStringLiteral("*@2x.jpg")}, QDir::Files).size(), siblings ? 36 : 0);
    // Without siblings only 36 files remain, so the old @2x files were removed.
    QCOMPARE(QDir(slot).entryList(QDir::Files).size(), siblings ? 72 : 36);
    if (!siblings)
        return;
    const QImage small = loadFile(slot + QStringLiteral("/0.jpg"));
    const QImage big = loadFile(slot + QStringLiteral("/0@2x.jpg"));
    QCOMPARE(big.size(), QSize(640, 896));
    // The big picture scaled down must match 0.jpg, so both come from the same crop.
    const double same
        = meanDifference(big.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), small);
    QVERIFY2(same < kJpegTolerance, qPrintable(QStringLiteral("the sibling differs by %1").arg(same)));
    for (int n = 1; n <= kPieces; ++n) {
        const QImage piece = loadFile(slot + QLatin1Char('/') + assets::twiceName(assets::pieceFileName(n)));
        // Twice the 64-point piece.
        QCOMPARE(piece.size(), QSize(128, 128));
        // pieceRect at scale 2 is where piece n lies in the double-size picture.
        const double diff = meanDifference(piece, big.copy(pieceRect(n, 2)));
        QVERIFY2(diff < kJpegTolerance, qPrintable(QStringLiteral("piece %1@2x differs by %2").arg(n).arg(diff)));
    }
}

void TestOwnPicture::turnsTheStoredPictureUpright_data()
{
    // Orientation tag values: 1 as stored, 3 turned half round, 6 and 8 turned a quarter each way.
    QTest::addColumn<int>("orientation");
    QTest::newRow("1 as stored") << 1;
    QTest::newRow("3 upside down") << 3;
    QTest::newRow("6 turned clockwise") << 6;
    QTest::newRow("8 turned anticlockwise") << 8;
}

void TestOwnPicture::turnsTheStoredPictureUpright()
{
    QFETCH(int, orientation);
    // 350 × 490 is 5 : 7, and its red corner is the mark checked at the end.
    const QImage upright = scene(QSize(350, 490));
    const QString file = dir_.filePath(QStringLiteral("phone-%1.jpg").arg(orientation));
    // The file holds the picture turned as stored for that tag, with the tag saying how to turn it
    // back.
    QVERIFY(writeFile(file, jpegWithOrientation(storedFor(upright, orientation), orientation)));

    const Photo photo = loadPhoto(file);
    QVERIFY2(photo.error.isEmpty(), qPrintable(photo.error));
    // For 6 and 8 the stored picture has width and height swapped, so the same size as upright
    // shows it was turned back.
    QCOMPARE(photo.image.size(), upright.size());
    const QImage whole = wholePicture(photo.image, centredCrop(photo.image.size()));
    const double diff = meanDifference(whole, wholePicture(upright, centredCrop(upright.size())));
    QVERIFY2(diff < kJpegTolerance, qPrintable(QString::number(diff)));
    // The red corner is top left, where the photographer saw it.
    const QRgb corner = whole.pixel(10, 10);
    QVERIFY(qRed(corner) > 200 && qGreen(corner) < 60);
}

// A JPEG in printers' colours, as some scanners and editors write them.
void TestOwnPicture::readsCmykJpeg()
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    // Without convert no CMYK file can be made, so the test needs it.
    REQUIRE_DEVICE(!convert.isEmpty(), "ImageMagick's convert makes the CMYK photo; scripts/setup.sh installs it");
    const QImage original = scene(QSize(300, 420));
    const QString png = dir_.filePath(QStringLiteral("rgb.png"));
    const QString cmyk = dir_.filePath(QStringLiteral("cmyk.jpg"));
    QVERIFY(original.save(png));
    // convert must exit with 0, or there is no CMYK file to read.
    QCOMPARE(QProcess::execute(convert, {png, QStringLiteral("-colorspace"), QStringLiteral("CMYK"),
                                         QStringLiteral("-quality"), QStringLiteral("95"), cmyk}),
             0);
    QFile written(cmyk);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Four components show that the file really is CMYK and not an RGB JPEG.
    QCOMPARE(jpegComponents(written.readAll()), 4);

    const Photo photo = loadPhoto(cmyk);
    QVERIFY2(photo.error.isEmpty(), qPrintable(photo.error));
    const double diff = meanDifference(wholePicture(photo.image, centredCrop(photo.image.size())),
                                       wholePicture(original, centredCrop(original.size())));
    // Colour management may shift a little more than JPEG alone.
    QVERIFY2(diff < 3 * kJpegTolerance, qPrintable(QString::number(diff)));
}

void TestOwnPicture::laysTransparencyOnWhite()
{
    // Left fully transparent except for opaque blue on the lower half, rows 350 to 699.
    QImage drawing(500, 700, QImage::Format_ARGB32);
    drawing.fill(Qt::transparent);
    QPainter(&drawing).fillRect(0, 350, 500, 350, QColor(0, 0, 255, 255));
    const QString file = dir_.filePath(QStringLiteral("drawing.png"));
    QVERIFY(drawing.save(file));

    const Photo photo = loadPhoto(file);
    // 500 × 700 is already 5 : 7, so the crop is the whole drawing; scaled to 320 × 448, its
    // halves meet at row 224.
    const QImage whole = wholePicture(photo.image, centredCrop(photo.image.size()));
    // A point in the transparent half comes out white.
    QCOMPARE(whole.pixel(160, 50), qRgb(255, 255, 255));
    QCOMPARE(whole.pixel(160, 400), qRgb(0, 0, 255));
    // Nothing transparent is left in the picture.
    QVERIFY(!whole.hasAlphaChannel());
}

void TestOwnPicture::refusesWhatIsNoPhoto_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");
    // Empty bytes write no file, so the path does not exist.
    QTest::newRow("missing") << QByteArray() << "не найдено";
    QTest::newRow("text") << QByteArray("Здесь нет никакой картинки\n") << "не картинка";
    QByteArray cut;
    QBuffer buffer(&cut);
    buffer.open(QIODevice::WriteOnly);
    scene(QSize(400, 400)).save(&buffer, "PNG");
    // The first third of a valid PNG.
    QTest::newRow("cut short png") << cut.left(cut.size() / 3) << "повреждено";
    // A small JPEG whose frame header promises 60000 × 60000 points.
    QByteArray huge;
    QBuffer small(&huge);
    small.open(QIODevice::WriteOnly);
    scene(QSize(16, 16)).save(&small, "JPEG");
    const int frame = huge.indexOf(QByteArray("\xff\xc0", 2));
    // Height and width sit at offsets 5 and 7 from the marker, two bytes each; both are set to
    // 60000.
    huge.replace(frame + 5, 4, QByteArray::fromHex("ea60ea60"));
    QTest::newRow("bomb") << huge << "слишком большое";
}

void TestOwnPicture::refusesWhatIsNoPhoto()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    // Every row uses a .jpg name, whatever its bytes are.
    const QString file = dir_.filePath(QStringLiteral("bad-") + QTest::currentDataTag() + QStringLiteral(".jpg"));
    if (!bytes.isEmpty())
        QVERIFY(writeFile(file, bytes));
    const Photo photo = loadPhoto(file);
    QVERIFY(photo.image.isNull());
    QVERIFY2(photo.error.contains(said), qPrintable(photo.error));
    // The error names the file, so the parent knows which one was refused.
    QVERIFY2(photo.error.contains(QFileInfo(file).fileName()), qPrintable(photo.error));
}

void TestOwnPicture::fitsTheCropInsideThePhoto_data()
{
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QRect>("fitted");
    // 1000 × 700 fits 500 × 700, centred at x 250.
    QTest::newRow("centred in landscape") << QRect(0, 0, 1000, 700) << QSize(1000, 700) << QRect(250, 0, 500, 700);
    // 100 wide gives 140 high, centred at y (700 − 140) / 2 = 280.
    QTest::newRow("centred in tall") << QRect(0, 0, 100, 700) << QSize(100, 700) << QRect(0, 280, 100, 140);
    QTest::newRow("made 5:7 around its centre")
        << QRect(100, 100, 100, 140) << QSize(1000, 700) << QRect(100, 100, 100, 140);
    // The height 140 is kept and the width becomes 100 around the centre x 250, so x is 200.
    QTest::newRow("keeps height, narrows")
        << QRect(100, 100, 300, 140) << QSize(1000, 700) << QRect(200, 100, 100, 140);
    // Right edge 1050 > 1000 gives x 900; bottom edge 740 > 700 gives y 560.
    QTest::newRow("pushed back inside") << QRect(950, 600, 100, 140) << QSize(1000, 700) << QRect(900, 560, 100, 140);
    // The height is limited to 700, which makes the width 500, and the frame is moved to y 0.
    QTest::newRow("too tall, shrunk") << QRect(0, -100, 500, 900) << QSize(1000, 700) << QRect(0, 0, 500, 700);
    // A wanted frame wholly outside the photo gives an empty crop.
    QTest::newRow("outside the photo") << QRect(2000, 2000, 100, 140) << QSize(1000, 700) << QRect();
}

void TestOwnPicture::fitsTheCropInsideThePhoto()
{
    QFETCH(QRect, wanted);
    QFETCH(QSize, photo);
    QFETCH(QRect, fitted);
    // Rows asking for the whole photo go through centredCrop; all the others go through
    // fittedCrop.
    const QRect crop = wanted == QRect(QPoint(0, 0), photo) ? centredCrop(photo) : fittedCrop(wanted, photo);
    QCOMPARE(crop, fitted);
}

void TestOwnPicture::flatPictureHasEveryPieceFlagged()
{
    QImage flat(kWholeSize, QImage::Format_RGB32);
    flat.fill(QColor(120, 180, 90));
    const QList<Finding> findings = checkPieces(cutPieces(flat));
    QList<int> flatPieces;
    for (const Finding& finding : findings)
        if (finding.kind == Finding::Kind::Flat)
            flatPieces << finding.piece;
    // One Flat finding for every piece, numbered from 1 to kPieces.
    QCOMPARE(flatPieces.size(), kPieces);
    QCOMPARE(flatPieces.first(), 1);
    QCOMPARE(flatPieces.last(), kPieces);
}

// Every square the same busy checkerboard: no piece is flat, every pair looks alike.
void TestOwnPicture::repeatedSquaresAreFoundAlike()
{
    QImage board(kWholeSize, QImage::Format_RGB32);
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x)
            board.setPixel(x, y, ((x / 8) + (y / 8)) % 2 ? qRgb(20, 20, 20) : qRgb(240, 230, 200));
    const QList<Finding> findings = checkPieces(cutPieces(board));
    // One Alike finding for every unordered pair: 35 × 34 / 2 = 595.
    QCOMPARE(findings.size(), kPieces * (kPieces - 1) / 2);
    for (const Finding& finding : findings)
        QCOMPARE(finding.kind, Finding::Kind::Alike);
    // Pairs are reported from the lowest numbers up, starting with 1 and 2.
    QCOMPARE(findings.first().piece, 1);
    QCOMPARE(findings.first().other, 2);
}

void TestOwnPicture::realSceneHasNoFinding()
{
    // A picture from the game's own set, taken from the build directory.
    const QImage dog = loadFile(QStringLiteral(ZERNITA_BIN_DIR "/imagin/animal/dog2/0.jpg"));
    QCOMPARE(dog.size(), kWholeSize);
    const QList<Finding> findings = checkPieces(cutPieces(dog));
    // On failure, the first finding's explanation is shown.
    QVERIFY2(findings.isEmpty(), qPrintable(findings.isEmpty() ? QString() : findings.first().explanation()));
}

void TestOwnPicture::explainsInPlainRussian()
{
    QCOMPARE((Finding{Finding::Kind::Alike, 12, 13, 1.0}.explanation()),
             QStringLiteral("Кусочки 12 и 13 почти одинаковые: ребёнку будет трудно их различить"));
    // A Flat finding names only its piece; the second number is 0.
    QVERIFY((Finding{Finding::Kind::Flat, 7, 0, 1.0}.explanation().contains(QStringLiteral("кусочке 7"))));
}

QTEST_GUILESS_MAIN(TestOwnPicture)
#include "test_own_picture.moc"
