// Runs zernita-artgen as the build does and checks what it promises beyond
// the pictures themselves: reproducible output, a tree without leftovers,
// and clear reports of mistakes in the content sources. The scene reader and
// its textures are also tried directly, on scenes of a few lines.

#include "iconset.h"
#include "renderer.h"
#include "scene.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Holds one generator run: exitCode stays -1 when the run timed out or ended abnormally, so a
// check against 0 or 1 fails in either case, and errors keeps whatever the program wrote to
// standard error.
struct Run {
    int exitCode = -1;
    QString errors;
};

// Runs the generator with the given content folder and the icon list, and writes below out into
// two folders, "tree" and "builtin", which the other tests look into.
Run generate(const QString& content, const QString& out)
{
    QProcess gen;
    gen.start(QStringLiteral(ZERNITA_ARTGEN),
              {QStringLiteral("--content"), content, QStringLiteral("--icons"), QStringLiteral(ZERNITA_ICONS_JSON),
               QStringLiteral("--tree"), out + QStringLiteral("/tree"), QStringLiteral("--builtin"),
               out + QStringLiteral("/builtin")});
    Run run;
    // After 240000 ms, or four minutes, the run is given up and returned with exitCode -1 and no
    // error text read.
    if (!gen.waitForFinished(240000))
        return run;
    // An abnormal exit such as a crash maps to -1, so a value exitCode() leaves behind is never
    // mistaken for success or for the expected failure.
    run.exitCode = gen.exitStatus() == QProcess::NormalExit ? gen.exitCode() : -1;
    run.errors = QString::fromUtf8(gen.readAllStandardError());
    return run;
}

// Relative path → SHA-1 of every file below root.
QMap<QString, QByteArray> digest(const QString& root)
{
    // Keys are paths relative to root, so two runs written into different temporary folders can be
    // compared name by name; a file that cannot be opened is left out of the map.
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            out.insert(QDir(root).relativeFilePath(path),
                       QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return out;
}

// Copies files only and creates each target's folder with mkpath first; it stops with false at the
// first failure, which includes a target that already exists, since QFile::copy does not
// overwrite.
bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(path, target))
            return false;
    }
    return true;
}

// The report of a scene that is refused when read, or empty.
QString readingProblem(const QString& text)
{
    // Parses the text under the name probe.scene, which is why the expected reports begin with
    // "probe.scene:"; nothing is drawn.
    try {
        artgen::parseScene(QStringLiteral("probe.scene"), text.toUtf8());
    } catch (const artgen::ContentError& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

}  // namespace

class TestArtgen : public QObject {
    Q_OBJECT

private slots:
    void sameSourcesGiveSameBytesAndNoLeftovers();
    void mistakeInSourcesIsReported_data();
    void mistakeInSourcesIsReported();
    void sceneIsCheckedWhenRead_data();
    void sceneIsCheckedWhenRead();
    void textureDrawsOnlyInsideItsShape_data();
    void textureDrawsOnlyInsideItsShape();
};

void TestArtgen::sameSourcesGiveSameBytesAndNoLeftovers()
{
    // Folder a starts empty, while b gets two planted files, so the same sources must give the
    // same bytes whatever was already there.
    QTemporaryDir a, b;
    QVERIFY(a.isValid() && b.isValid());
    // A file an older generation might have left behind, and one that is
    // not the generator's business at all.
    QVERIFY(QDir().mkpath(b.filePath(QStringLiteral("tree/kroko/img1"))));
    // A stale picture inside a folder that the generator writes; it has to be gone after the run.
    QFile stray(b.filePath(QStringLiteral("tree/kroko/img1/26.jpg")));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.write("old");
    stray.close();
    // A file directly in tree but outside the generator's folders; it has to survive the run
    // untouched.
    QFile program(b.filePath(QStringLiteral("tree/zernita")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("the game");
    program.close();

    const Run first = generate(QStringLiteral(ZERNITA_CONTENT_DIR), a.path());
    QCOMPARE(first.exitCode, 0);
    const Run second = generate(QStringLiteral(ZERNITA_CONTENT_DIR), b.path());
    QCOMPARE(second.exitCode, 0);

    QMap<QString, QByteArray> one = digest(a.path());
    QMap<QString, QByteArray> two = digest(b.path());
    // remove returns the number of entries it removed, so 1 proves the file survived; dropping it
    // also lets both key lists match exactly.
    QVERIFY2(two.remove(QStringLiteral("tree/zernita")) == 1, "the generator removed a file outside its folders");
    QVERIFY2(!two.contains(QStringLiteral("tree/kroko/img1/26.jpg")), "a leftover file stayed in the tree");
    // The tree's 569 files and the built-in 22, and beside every picture its
    // double-size sibling: 567 in the tree, 8 built in.
    QCOMPARE(one.size(), 569 + 567 + 22 + 8);
    // QMap keeps its keys sorted, so equal lists mean the same set of files in both runs.
    QCOMPARE(two.keys(), one.keys());
    // Compares every file's hash and names each file that differs, rather than stopping at a
    // count.
    for (auto it = one.cbegin(); it != one.cend(); ++it)
        QVERIFY2(two.value(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(" differs between two runs")));
}

void TestArtgen::mistakeInSourcesIsReported_data()
{
    // Each row names a file below content, a text to find in it, its replacement and a part of the
    // report expected on standard error; an empty find means the file is deleted instead.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<QString>("report");

    QTest::newRow("unknown command") << QStringLiteral("scenes/dog2.scene") << QStringLiteral("seed 12")
                                     << QStringLiteral("seed 12\nwobble 1 2")
                                     << QStringLiteral("dog2.scene:3: wobble: unknown command");
    QTest::newRow("unknown emoji") << QStringLiteral("scenes/kroko4.scene") << QStringLiteral("icon crocodile")
                                   << QStringLiteral("icon crocodile-king") << QStringLiteral("no 'crocodile-king'");
    QTest::newRow("unknown option") << QStringLiteral("scenes/zwet.scene")
                                    << QStringLiteral("icon hibiscus 160 150 200")
                                    << QStringLiteral("icon hibiscus 160 150 200 colour=#ff0000")
                                    << QStringLiteral("unknown option colour=");
    // No marks to draw: only reading the scene can find the name wrong.
    QTest::newRow("misspelt texture with no marks")
        << QStringLiteral("scenes/dog2.scene") << QStringLiteral("seed 12")
        << QStringLiteral("seed 12\ntexture grasss count=0")
        << QStringLiteral("dog2.scene:3: texture: unknown texture 'grasss'");
    // An area of zero size leaves nothing to draw, so reading the scene is the only thing that can
    // refuse the name.
    QTest::newRow("misspelt texture over an empty area")
        << QStringLiteral("scenes/dog2.scene") << QStringLiteral("seed 12")
        << QStringLiteral("seed 12\ntexture flower area=0,0,0,0")
        << QStringLiteral("dog2.scene:3: texture: unknown texture 'flower'");
    // Empty find and replace: the scene file is removed, and the report must say it cannot be
    // read.
    QTest::newRow("missing scene") << QStringLiteral("scenes/bose.scene") << QString() << QString()
                                   << QStringLiteral("bose.scene: cannot read");
    QTest::newRow("a syllable without a note")
        << QStringLiteral("song.score") << QStringLiteral("Солнце встало над рекой,")
        << QStringLiteral("Солнце встало над большой рекой,") << QStringLiteral("7 notes for 9 syllables");
    // Changing C4/2 to C4/3 lengthens the last note by one beat, so the melody comes to 9 beats
    // against chords of 8.
    QTest::newRow("melody longer than its chords")
        << QStringLiteral("song.score")
        << QStringLiteral("B4/1 A4/1 G4/1 F4/1 E4/1 D4/1 C4/2       | G G7 C C | Каждой")
        << QStringLiteral("B4/1 A4/1 G4/1 F4/1 E4/1 D4/1 C4/3       | G G7 C C | Каждой")
        << QStringLiteral("the melody lasts 9 beats but the chords 8");
    QTest::newRow("nine lines") << QStringLiteral("song.score") << QStringLiteral("refrain | A4/1 C5/1")
                                << QStringLiteral("play    | A4/1 C5/1")
                                << QStringLiteral("an instrumental phrase has no words");
}

void TestArtgen::mistakeInSourcesIsReported()
{
    QFETCH(QString, file);
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(QString, report);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    // Works on a copy of the content tree, so the edit never touches the real sources.
    const QString content = work.filePath(QStringLiteral("content"));
    QVERIFY(copyTree(QStringLiteral(ZERNITA_CONTENT_DIR), content));
    const QString path = content + QLatin1Char('/') + file;
    if (find.isEmpty()) {
        QVERIFY(QFile::remove(path));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        f.close();
        QVERIFY2(text.contains(find), qPrintable(file + QStringLiteral(" no longer contains: ") + find));
        // Only the first occurrence of find is replaced; the file closes when f leaves this block,
        // before the generator reads it.
        text.replace(text.indexOf(find), find.size(), replace);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    const Run run = generate(content, work.filePath(QStringLiteral("out")));
    // Exit code 1 is the one expected for a mistake in the sources, as against -1 for a crash or a
    // timeout.
    QCOMPARE(run.exitCode, 1);
    // contains, not equality: the report may carry more text, and the whole of it is printed if
    // the check fails.
    QVERIFY2(run.errors.contains(report), qPrintable(run.errors));
    // Sources are read in full before anything is drawn.
    QVERIFY(!QDir(work.filePath(QStringLiteral("out/tree"))).exists());
}

void TestArtgen::sceneIsCheckedWhenRead_data()
{
    QTest::addColumn<QString>("scene");
    // An empty report means the scene is accepted.
    QTest::addColumn<QString>("report");  // empty: the scene is accepted

    // All eighteen texture names must be accepted, the same list the drawing test walks.
    QTest::newRow("every texture by its name") << QStringLiteral(
        "texture boards\ntexture stripes\ntexture grass\ntexture dots\ntexture flowers\n"
        "texture waves\ntexture stars\ntexture sparkles\ntexture pebbles\ntexture cracks\n"
        "texture leaves\ntexture petals\ntexture birds\ntexture swirls\ntexture hearts\n"
        "texture reeds\ntexture bubbles\ntexture snowflakes")
                                               << QString();
    QTest::newRow("misspelt texture with no marks")
        << QStringLiteral("seed 1\n# a comment line\ntexture grasss count=0 color=#00ff00")
        << QStringLiteral("probe.scene:3: texture: unknown texture 'grasss'");
    // Names are matched with their case, so "Grass" is refused.
    QTest::newRow("texture named in another case") << QStringLiteral("texture Grass count=10")
                                                   << QStringLiteral("probe.scene:1: texture: unknown texture 'Grass'");
    QTest::newRow("texture without a name") << QStringLiteral("sky top=#ffffff\ntexture count=10")
                                            << QStringLiteral("probe.scene:2: texture: a name is missing");
    // This report names the option but not the command.
    QTest::newRow("option given twice") << QStringLiteral("texture dots count=1 count=2")
                                        << QStringLiteral("probe.scene:1: count= given twice");
}

void TestArtgen::sceneIsCheckedWhenRead()
{
    QFETCH(QString, scene);
    QFETCH(QString, report);
    // Exact comparison, so the wording and the line number must both match.
    QCOMPARE(readingProblem(scene), report);
}

void TestArtgen::textureDrawsOnlyInsideItsShape_data()
{
    QTest::addColumn<QString>("texture");
    QTest::addColumn<int>("scale");
    // Two rows per texture, at scale 1 and at scale 2: thirty-six in all.
    for (const char* name :
         {"boards", "stripes", "grass", "dots", "flowers", "waves", "stars", "sparkles", "pebbles", "cracks", "leaves",
          "petals", "birds", "swirls", "hearts", "reeds", "bubbles", "snowflakes"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << 1;
        // addRow formats the row name, giving for example "grass @2x".
        QTest::addRow("%s @2x", name) << QString::fromLatin1(name) << 2;
    }
}

// Every texture paints its marks in dark ink inside a band across the middle
// of a white canvas, and nothing outside the band; drawn at twice the scale,
// the band and the ink inside it are twice as large in pixels.
void TestArtgen::textureDrawsOnlyInsideItsShape()
{
    QFETCH(QString, texture);
    QFETCH(int, scale);
    // The band, 32 units tall and starting 32 units down, is named middle; the texture draws only
    // in it, with 30 marks in near-black colours and vary=0.
    const artgen::Scene scene
        = artgen::parseScene(QStringLiteral("probe.scene"),
                             QStringLiteral("band 32 32 top=#ffffff name=middle\n"
                                            "texture %1 in=middle count=30 size=8..12 color=#000000,#202020 vary=0\n")
                                 .arg(texture)
                                 .toUtf8());
    // The scene uses no icons, so an empty library is enough.
    const artgen::IconLibrary noIcons({});
    // The canvas is 96 by 96 in scene units; at scale 2 the picture is 192 by 192 pixels.
    const QImage picture = artgen::renderScene(scene, QSize(96, 96), noIcons, scale);
    QCOMPARE(picture.size(), QSize(96, 96) * scale);
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Any pixel that is not pure white counts as ink, so even the soft edges of marks must
            // stay inside the band.
            if (picture.pixel(x, y) == qRgb(255, 255, 255))
                continue;
            // At scale 1 the band is rows 32 to 63; at scale 2 it is rows 64 to 127.
            QVERIFY2(y >= 32 * scale && y < 64 * scale, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
            ++inked;
        }
    }
    // More than 40 inked pixels at scale 1 and more than 160 at scale 2, so a texture that draws
    // nothing or too little fails.
    QVERIFY2(inked > 40 * scale * scale, qPrintable(QStringLiteral("%1 pixels inked").arg(inked)));
}

// Runs the tests without a GUI application; images are only drawn and read back as pixels.
QTEST_GUILESS_MAIN(TestArtgen)
#include "test_artgen.moc"
