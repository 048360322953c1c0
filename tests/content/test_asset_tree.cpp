// Checks the asset tree written by zernita-artgen: the exact set of names the
// game computes, pictures that decode and cut into solvable puzzles, beside
// each its double-size sibling, a cursor and a wave file that Windows-style
// readers accept.

#include "assets/AssetPaths.h"
#include "assets/TreeLayout.h"
#include "files/CursorFile.h"
#include "files/UnpackedPicture.h"
#include "pictures/PictureCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QtEndian>

#include <cmath>

using pictures::lumaDeviation;
using pictures::meanDifference;

namespace {

const QString kTree = QStringLiteral(ZERNITA_TREE_DIR);
const QString kBuiltin = QStringLiteral(ZERNITA_BUILTIN_DIR);
constexpr int kPiece = 64;

struct Folder {
    QString path;
    int columns;
    int rows;
};

// The puzzle's eight pictures and the ten story pictures, each a folder of
// its pieces.
QList<Folder> pictureFolders()
{
    QList<Folder> folders;
    for (const layout::PuzzlePicture& picture : layout::kPuzzlePictures)
        folders.append({layout::relativePath(picture), 5, 7});
    for (int k = 1; k <= layout::kStoryPictures; ++k)
        folders.append({layout::relativePath(k), 5, 5});
    return folders;
}

const QList<Folder> kFolders = pictureFolders();

QString ideaFile(const QString& name)
{
    return layout::relativePath({layout::kIdeaFolder, name});
}

const QString kHandCursorFile = layout::relativePath({layout::kCursorFolder, layout::kHandCursorFile});
const QString kSongFile = ideaFile(layout::kSongFile.toString());

QStringList buttonFiles()
{
    QStringList files;
    for (const char* b : {"z11", "z22", "z33", "z44", "z111", "z222", "z333", "z444"})
        files << ideaFile(QStringLiteral("%1.jpg").arg(QLatin1String(b)));
    return files;
}

QStringList cupStageFiles()
{
    QStringList files;
    for (int k = 1; k <= 10; ++k)
        files << ideaFile(QStringLiteral("%1%1.jpg").arg(k));
    return files;
}

QStringList folderFiles(const Folder& f)
{
    QStringList files;
    for (int n = 0; n <= f.columns * f.rows; ++n)
        files << QStringLiteral("%1/%2.jpg").arg(f.path).arg(n);
    return files;
}

// The pictures that the game shows at the size they were designed, each of
// which has a double-size sibling.
QStringList smallPictures()
{
    QStringList files = buttonFiles() + cupStageFiles();
    for (const Folder& f : kFolders)
        files += folderFiles(f);
    return files;
}

// A file's name at a scale: its own at 1, its double-size sibling's at 2.
QString atScale(const QString& file, int scale)
{
    return scale == 1 ? file : assets::twiceName(file);
}

QSet<QString> expectedFiles()
{
    QSet<QString> files{kHandCursorFile, assets::twiceName(kHandCursorFile), kSongFile,
                        ideaFile(layout::kLyricsFile.toString())};
    for (const QString& picture : smallPictures())
        files << picture << assets::twiceName(picture);
    return files;
}

QImage load(const QString& path)
{
    QImage image;
    if (path.endsWith(QLatin1String(".pix"))) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !files::unpacked::decode(file.readAll(), &image).isEmpty())
            return {};
        return image;
    }
    image.load(path);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

quint16 u16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// Finer drawing and JPEG change a picture brought down from twice its size by
// a few steps; another scene or button differs by tens. The cup's stages
// differ by a pencil line, less than that: they are told apart by which of
// them a sibling is nearest.
constexpr double kSamePicture = 8;

// The mean square step between neighbouring pixels, taken apart: steps inside
// the squares of two by two pixels that one pixel of the small picture
// becomes, and steps between them.
struct Steps {
    double inside = 0;
    double between = 0;
};

Steps steps(const QImage& image)
{
    Steps s;
    for (int y = 0; y + 1 < image.height(); ++y)
        for (int x = 0; x + 1 < image.width(); ++x) {
            const int here = qGray(image.pixel(x, y));
            const int right = qGray(image.pixel(x + 1, y)) - here;
            const int below = qGray(image.pixel(x, y + 1)) - here;
            (x % 2 ? s.between : s.inside) += right * right;
            (y % 2 ? s.between : s.inside) += below * below;
        }
    const double pairs = double(image.width() - 1) * (image.height() - 1);
    return {s.inside / pairs, s.between / pairs};
}

}  // namespace

class TestAssetTree : public QObject {
    Q_OBJECT

private slots:
    void treeHasExactlyTheNamesTheGameComputes();
    void everyJpegDecodes();

    void piecesTileTheirPicture_data();
    void piecesTileTheirPicture();
    void piecesAreSolvable_data();
    void piecesAreSolvable();
    void siblingsAreTheSamePicturesTwiceAsLarge_data();
    void siblingsAreTheSamePicturesTwiceAsLarge();
    void siblingsAreDrawnNotEnlarged_data();
    void siblingsAreDrawnNotEnlarged();

    void menuButtons_data();
    void menuButtons();
    void cupStagesBuildUpToTheCup();

    void cursorIsAWindowsCursor_data();
    void cursorIsAWindowsCursor();
    void twiceCursorIsTheHandDoubled();
    void songIsAudiblePcm();

    void builtinPictures_data();
    void builtinPictures();
    void songLines();
};

void TestAssetTree::treeHasExactlyTheNamesTheGameComputes()
{
    const QDir root(kTree);
    QSet<QString> found;
    QSet<QString> folders;
    for (QStringView top : layout::kTopFolders) {
        QDirIterator it(root.filePath(top.toString()), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString rel = root.relativeFilePath(it.next());
            found.insert(rel);
            folders.insert(rel.section(QLatin1Char('/'), 0, -2));
        }
    }
    const QSet<QString> expected = expectedFiles();
    QCOMPARE(expected.size(), 569 + 567);
    const QSet<QString> missing = expected - found;
    const QSet<QString> extra = found - expected;
    QVERIFY2(missing.isEmpty(), qPrintable(QStringList(missing.values()).join(QLatin1Char(' '))));
    QVERIFY2(extra.isEmpty(), qPrintable(QStringList(extra.values()).join(QLatin1Char(' '))));
    QCOMPARE(folders.size(), 20);
}

void TestAssetTree::everyJpegDecodes()
{
    for (const QString& rel : expectedFiles()) {
        if (!rel.endsWith(QLatin1String(".jpg")))
            continue;
        QVERIFY2(readAll(kTree + QLatin1Char('/') + rel).startsWith("\xFF\xD8\xFF"),
                 qPrintable(rel + " is not a JPEG"));
        QVERIFY2(!load(kTree + QLatin1Char('/') + rel).isNull(), qPrintable(rel + " does not decode"));
    }
}

void TestAssetTree::piecesTileTheirPicture_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("scale");
    for (const Folder& f : kFolders) {
        QTest::newRow(qPrintable(f.path)) << f.path << f.columns << f.rows << 1;
        QTest::addRow("%s @2x", qPrintable(f.path)) << f.path << f.columns << f.rows << 2;
    }
}

// Piece n is the square at row (n-1) div 5, column (n-1) mod 5 of 0.jpg, and
// piece n@2x the same square of 0@2x.jpg, twice as large.
void TestAssetTree::piecesTileTheirPicture()
{
    QFETCH(QString, folder);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, scale);
    const QString dir = kTree + QLatin1Char('/') + folder + QLatin1Char('/');
    const int side = kPiece * scale;
    const QImage whole = load(dir + atScale(QStringLiteral("0.jpg"), scale));
    QCOMPARE(whole.size(), QSize(columns * side, rows * side));
    for (int n = 1; n <= columns * rows; ++n) {
        const QImage piece = load(dir + atScale(QStringLiteral("%1.jpg").arg(n), scale));
        QCOMPARE(piece.size(), QSize(side, side));
        const QImage square = whole.copy((n - 1) % columns * side, (n - 1) / columns * side, side, side);
        const double diff = meanDifference(piece, square);
        QVERIFY2(diff < 6, qPrintable(QStringLiteral("piece %1 differs from its square by %2").arg(n).arg(diff)));
    }
}

void TestAssetTree::piecesAreSolvable_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    for (const Folder& f : kFolders)
        QTest::newRow(qPrintable(f.path)) << f.path << f.columns << f.rows;
}

// A child can only place a piece that shows something of its own: the rule
// that the parents' own pictures are checked by, too.
void TestAssetTree::piecesAreSolvable()
{
    QFETCH(QString, folder);
    QFETCH(int, columns);
    QFETCH(int, rows);
    const QString dir = kTree + QLatin1Char('/') + folder + QLatin1Char('/');
    QList<QImage> pieces;
    for (int n = 1; n <= columns * rows; ++n)
        pieces.append(load(dir + QStringLiteral("%1.jpg").arg(n)));
    QStringList problems;  // all of them at once: one bad scene usually has several
    for (const pictures::Finding& finding : pictures::checkPieces(pieces))
        problems << QStringLiteral("%1 (%2)").arg(finding.explanation()).arg(finding.value, 0, 'f', 1);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

void TestAssetTree::siblingsAreTheSamePicturesTwiceAsLarge_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QStringList>("pictures");  // alike pictures, whose siblings might be mixed up
    QStringList puzzles, stories;
    for (const layout::PuzzlePicture& picture : layout::kPuzzlePictures)
        puzzles << layout::relativePath(picture) + QStringLiteral("/0.jpg");
    for (int k = 1; k <= layout::kStoryPictures; ++k)
        stories << layout::relativePath(k) + QStringLiteral("/0.jpg");
    QTest::newRow("puzzle pictures") << kTree << puzzles;
    QTest::newRow("story pictures") << kTree << stories;
    QTest::newRow("menu buttons") << kTree << buttonFiles();
    QTest::newRow("cup stages") << kTree << cupStageFiles();
    QTest::newRow("built in") << kBuiltin << QStringList{"title.pix",  "label0.pix",     "label1.pix", "label2.pix",
                                                         "label3.pix", "background.jpg", "cup.jpg",    "sheet.jpg"};
}

// Each sibling, brought down to its small picture's size, is that picture:
// close to it, and closer to it than to any other of its kind, so that a
// sibling from another scene, button or stage is caught even where the stages
// differ by one pencil line. The pieces follow: they tile the sibling.
void TestAssetTree::siblingsAreTheSamePicturesTwiceAsLarge()
{
    QFETCH(QString, root);
    QFETCH(QStringList, pictures);
    QList<QImage> small;
    for (const QString& picture : pictures)
        small << load(root + QLatin1Char('/') + picture);
    QStringList problems;
    for (int i = 0; i < pictures.size(); ++i) {
        const QString name = assets::twiceName(pictures.at(i));
        const QImage twice = load(root + QLatin1Char('/') + name);
        QVERIFY2(twice.size() == small.at(i).size() * 2, qPrintable(name + QStringLiteral(" is not twice the size")));
        const QImage down = twice.scaled(small.at(i).size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double own = meanDifference(down, small.at(i));
        if (own >= kSamePicture)
            problems << QStringLiteral("%1 differs from %2 by %3").arg(name, pictures.at(i)).arg(own);
        for (int j = 0; j < small.size(); ++j)
            if (j != i && meanDifference(down, small.at(j)) <= own)
                problems << QStringLiteral("%1 is nearer %2 than %3").arg(name, pictures.at(j), pictures.at(i));
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

void TestAssetTree::siblingsAreDrawnNotEnlarged_data()
{
    QTest::addColumn<QString>("picture");
    for (const Folder& f : kFolders)
        QTest::newRow(qPrintable(f.path)) << kTree + QLatin1Char('/') + f.path + QStringLiteral("/0.jpg");
    QTest::newRow("title") << kBuiltin + QStringLiteral("/title.pix");
    QTest::newRow("button") << kTree + QLatin1Char('/') + buttonFiles().first();
    QTest::newRow("cup") << kBuiltin + QStringLiteral("/cup.jpg");
    QTest::newRow("background") << kBuiltin + QStringLiteral("/background.jpg");
}

// A sibling is worth its bytes only if it is sharper than the small picture
// enlarged, which is what the game shows without it. Enlarged smoothly, every
// edge is spread over two pixels and its steps come to a third; enlarged by
// repeating pixels, the squares they make have no steps inside them. A
// drawing has crisp steps everywhere.
void TestAssetTree::siblingsAreDrawnNotEnlarged()
{
    QFETCH(QString, picture);
    const QImage small = load(picture);
    const QImage twice = load(assets::twiceName(picture));
    QCOMPARE(twice.size(), small.size() * 2);
    const Steps drawn = steps(twice);
    const Steps smooth = steps(small.scaled(twice.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QVERIFY2(drawn.inside + drawn.between > 2 * (smooth.inside + smooth.between),
             qPrintable(QStringLiteral("steps %1, enlarged smoothly %2")
                            .arg(drawn.inside + drawn.between)
                            .arg(smooth.inside + smooth.between)));
    // Pixel-aligned lines, as the squared paper's, step between the squares
    // only: a third as much inside them still shows a drawing, while repeated
    // pixels leave a few hundredths, JPEG's noise.
    QVERIFY2(drawn.inside > 0.15 * drawn.between,
             qPrintable(
                 QStringLiteral("steps inside the squares %1, between them %2").arg(drawn.inside).arg(drawn.between)));
}

void TestAssetTree::menuButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QSize>("size");
    QTest::newRow("0 Выполнить задание") << 1 << QSize(412, 48);
    QTest::newRow("1 Собрать картинку") << 2 << QSize(415, 46);
    QTest::newRow("2 О программе") << 3 << QSize(275, 46);
    QTest::newRow("3 Выход") << 4 << QSize(106, 41);
}

void TestAssetTree::menuButtons()
{
    QFETCH(int, button);
    QFETCH(QSize, size);
    const QString digit = QString::number(button);
    const QImage normal
        = load(kTree + QLatin1Char('/') + ideaFile(QLatin1Char('z') + digit.repeated(2) + QStringLiteral(".jpg")));
    const QImage lit
        = load(kTree + QLatin1Char('/') + ideaFile(QLatin1Char('z') + digit.repeated(3) + QStringLiteral(".jpg")));
    QCOMPARE(normal.size(), size);
    QCOMPARE(lit.size(), size);
    // Carries lettering, and the lit picture is plainly different.
    QVERIFY(lumaDeviation(normal) > 10);
    QVERIFY2(meanDifference(normal, lit) > 25, "the highlighted button is hard to tell from the normal one");
}

void TestAssetTree::cupStagesBuildUpToTheCup()
{
    const QImage sheet = load(kBuiltin + QStringLiteral("/sheet.jpg"));
    const QImage cup = load(kBuiltin + QStringLiteral("/cup.jpg"));
    QImage previous = sheet;
    for (int k = 1; k <= 10; ++k) {
        const QImage stage = load(kTree + QLatin1Char('/') + ideaFile(QStringLiteral("%1%1.jpg").arg(k)));
        QCOMPARE(stage.size(), QSize(272, 203));
        QVERIFY2(meanDifference(stage, previous) > 0.3, qPrintable(QStringLiteral("stage %1 adds nothing").arg(k)));
        previous = stage;
    }
    QVERIFY2(meanDifference(previous, cup) < 3, "the last stage is not the complete cup");
    QVERIFY(meanDifference(sheet, cup) > 10);
}

void TestAssetTree::cursorIsAWindowsCursor_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("side");
    QTest::newRow("hand") << kHandCursorFile << 32;
    QTest::newRow("hand @2x") << assets::twiceName(kHandCursorFile) << 64;
}

// An independent reader of the .cur layout: ICONDIR, one ICONDIRENTRY, a
// 32-bit BITMAPINFOHEADER image with its AND mask, whose rows are padded to
// whole 32-bit words.
void TestAssetTree::cursorIsAWindowsCursor()
{
    QFETCH(QString, file);
    QFETCH(int, side);
    const QByteArray cur = readAll(kTree + QLatin1Char('/') + file);
    QVERIFY(cur.size() >= 22 + 40);
    QCOMPARE(u16(cur, 0), quint16(0));
    QCOMPARE(u16(cur, 2), quint16(2));
    QCOMPARE(u16(cur, 4), quint16(1));
    const int width = quint8(cur.at(6)) ? quint8(cur.at(6)) : 256;
    const int height = quint8(cur.at(7)) ? quint8(cur.at(7)) : 256;
    QCOMPARE(width, side);
    QCOMPARE(height, side);
    const int maskStride = (width + 31) / 32 * 4;
    const int hotX = u16(cur, 10), hotY = u16(cur, 12);
    QVERIFY(hotX < width && hotY < height);
    const quint32 bytes = u32(cur, 14), offset = u32(cur, 18);
    QCOMPARE(offset, quint32(22));
    QCOMPARE(quint32(cur.size()), offset + bytes);

    const int at = int(offset);
    QCOMPARE(u32(cur, at), quint32(40));
    QCOMPARE(int(u32(cur, at + 4)), width);
    QCOMPARE(int(u32(cur, at + 8)), 2 * height);
    QCOMPARE(u16(cur, at + 12), quint16(1));
    QCOMPARE(u16(cur, at + 14), quint16(32));
    QCOMPARE(u32(cur, at + 16), quint32(0));
    const int pixels = at + 40;
    const int mask = pixels + width * height * 4;
    QCOMPARE(int(bytes), 40 + width * height * 4 + height * maskStride);

    // Rows are stored bottom-up; the hot spot must be on the hand's outline
    // or right next to it, and the mask must agree with the alpha.
    auto alphaAt = [&](int x, int y) { return quint8(cur.at(pixels + ((height - 1 - y) * width + x) * 4 + 3)); };
    auto transparentAt = [&](int x, int y) {
        return (quint8(cur.at(mask + (height - 1 - y) * maskStride + x / 8)) & (0x80 >> (x % 8))) != 0;
    };
    int opaque = 0, clear = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool solid = alphaAt(x, y) >= 128;
            opaque += solid;
            clear += transparentAt(x, y);
            QCOMPARE(transparentAt(x, y), !solid);
        }
    QVERIFY2(opaque > 80, "the hand has hardly any pixels");
    QVERIFY2(clear > 200, "the cursor is a solid block");
    bool nearTip = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = hotX + dx, y = hotY + dy;
            nearTip |= x >= 0 && y >= 0 && x < width && y < height && alphaAt(x, y) >= 128;
        }
    QVERIFY2(nearTip, "the hot spot is not on the hand");
    // The fingertip is the top of the hand: nothing opaque above the hot spot.
    for (int y = 0; y < hotY; ++y)
        for (int x = 0; x < width; ++x)
            QVERIFY2(alphaAt(x, y) < 128, "part of the hand lies above the hot spot");
}

// The game's own reader takes the sibling: the same hand, every pixel of it a
// block of two by two, the hot spot on the same fingertip.
void TestAssetTree::twiceCursorIsTheHandDoubled()
{
    files::CursorImage small, twice;
    QCOMPARE(files::parseCursor(readAll(kTree + QLatin1Char('/') + kHandCursorFile), &small), QString());
    QCOMPARE(files::parseCursor(readAll(kTree + QLatin1Char('/') + assets::twiceName(kHandCursorFile)), &twice),
             QString());
    QCOMPARE(twice.image.size(), small.image.size() * 2);
    QCOMPARE(twice.hotSpot, small.hotSpot * 2);
    for (int y = 0; y < twice.image.height(); ++y)
        for (int x = 0; x < twice.image.width(); ++x)
            QCOMPARE(twice.image.pixel(x, y), small.image.pixel(x / 2, y / 2));
}

void TestAssetTree::songIsAudiblePcm()
{
    const QByteArray wav = readAll(kTree + QLatin1Char('/') + kSongFile);
    QVERIFY(wav.size() > 44);
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    QCOMPARE(u32(wav, 4), quint32(wav.size() - 8));
    QCOMPARE(wav.mid(8, 4), QByteArray("WAVE"));
    // Walk the chunks rather than assume a 44-byte header.
    int at = 12, channels = 0, bits = 0, dataAt = -1, dataBytes = 0;
    quint32 rate = 0;
    while (at + 8 <= wav.size()) {
        const QByteArray id = wav.mid(at, 4);
        const int size = int(u32(wav, at + 4));
        if (id == "fmt ") {
            QCOMPARE(u16(wav, at + 8), quint16(1));
            channels = u16(wav, at + 10);
            rate = u32(wav, at + 12);
            bits = u16(wav, at + 22);
            QCOMPARE(u32(wav, at + 16), rate * channels * bits / 8);
        } else if (id == "data") {
            dataAt = at + 8;
            dataBytes = size;
        }
        at += 8 + size + (size & 1);
    }
    QVERIFY(channels == 1 || channels == 2);
    QCOMPARE(rate, quint32(44100));
    QCOMPARE(bits, 16);
    QVERIFY(dataAt > 0 && dataAt + dataBytes <= wav.size());
    const double seconds = double(dataBytes) / (rate * channels * 2);
    QVERIFY2(seconds >= 30 && seconds <= 90, qPrintable(QStringLiteral("%1 s").arg(seconds)));

    int peak = 0;
    double energy = 0;
    const int samples = dataBytes / 2;
    for (int i = 0; i < samples; ++i) {
        const int s = qint16(u16(wav, dataAt + 2 * i));
        peak = std::max(peak, std::abs(s));
        energy += double(s) * s;
    }
    const double rms = std::sqrt(energy / samples);
    QVERIFY2(peak < 32767, "the song clips");
    QVERIFY2(rms > 1000, qPrintable(QStringLiteral("the song is nearly silent (rms %1)").arg(rms)));
}

void TestAssetTree::builtinPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("title") << QStringLiteral("title.pix") << QSize(600, 400);
    QTest::newRow("label0") << QStringLiteral("label0.pix") << QSize(411, 47);
    QTest::newRow("label1") << QStringLiteral("label1.pix") << QSize(414, 44);
    QTest::newRow("label2") << QStringLiteral("label2.pix") << QSize(274, 44);
    QTest::newRow("label3") << QStringLiteral("label3.pix") << QSize(106, 40);
    QTest::newRow("background") << QStringLiteral("background.jpg") << QSize(792, 575);
    QTest::newRow("cup") << QStringLiteral("cup.jpg") << QSize(272, 203);
    QTest::newRow("sheet") << QStringLiteral("sheet.jpg") << QSize(272, 203);
}

void TestAssetTree::builtinPictures()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QImage image = load(kBuiltin + QLatin1Char('/') + name);
    QVERIFY2(!image.isNull(), qPrintable(name + " does not decode"));
    QCOMPARE(image.size(), size);
    QVERIFY(lumaDeviation(image) > 3);
}

void TestAssetTree::songLines()
{
    const QString text = QString::fromUtf8(readAll(kBuiltin + QStringLiteral("/song_lines.txt")));
    QVERIFY(text.endsWith(QLatin1Char('\n')));
    const QStringList lines = text.chopped(1).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 10);
    QSet<QString> distinct;
    for (const QString& line : lines) {
        QVERIFY(!line.trimmed().isEmpty());
        QVERIFY2(!line.contains(QLatin1Char('\r')), "lines end with a bare newline");
        distinct.insert(line);
    }
    QCOMPARE(distinct.size(), 10);
    QVERIFY(readAll(kBuiltin + QStringLiteral("/fluent-emoji-LICENSE.txt")).contains("Permission is hereby granted"));
}

QTEST_GUILESS_MAIN(TestAssetTree)
#include "test_asset_tree.moc"
