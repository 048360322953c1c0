// zernita-artgen: draws every picture of the game, its hand cursor and its
// song from the sources in content/ and the emoji icon set.
//
//   zernita-artgen --content <dir> --icons <icons.json> --tree <dir> --builtin <dir>
//
// --tree receives the asset tree that the game reads beside its executable;
// --builtin receives the pictures compiled into the windows. Every raster
// picture of either comes with a double-size sibling ("7.jpg" and
// "7@2x.jpg"), drawn from the same source at twice the resolution.

#include "appicon.h"
#include "assets/TreeLayout.h"
#include "cup.h"
#include "cursor.h"
#include "iconset.h"
#include "licence.h"
#include "lyrics.h"
#include "menu.h"
#include "output.h"
#include "renderer.h"
#include "scene.h"
#include "score.h"
#include "synth.h"
#include "wav.h"

#include <QCommandLineParser>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <functional>

using namespace artgen;

namespace {

struct PictureFolder {
    QString folder;  // relative to the tree
    QString scene;   // content/scenes/<scene>.scene
    int columns;
    int rows;
};

// The eight pictures of the puzzle window, each drawn from the scene of its
// folder's name, and the ten story pictures, from kroko1 … kroko10.
QList<PictureFolder> pictureFolders()
{
    QList<PictureFolder> folders;
    for (const layout::PuzzlePicture& picture : layout::kPuzzlePictures)
        folders.append({layout::relativePath(picture), picture.name.toString(), 5, 7});
    for (int k = 1; k <= layout::kStoryPictures; ++k)
        folders.append({layout::relativePath(k), QStringLiteral("kroko%1").arg(k), 5, 5});
    return folders;
}

const QList<PictureFolder> kPictureFolders = pictureFolders();

QString ideaFile(QStringView name)
{
    return layout::relativePath({layout::kIdeaFolder, name});
}

// Menu buttons in the tree: z11 … z44 normal, z111 … z444 lit, sized to
// their cells in pixels.
QString buttonFile(int index, bool lit)
{
    const QString digit = QString::number(index + 1);
    return ideaFile(QLatin1Char('z') + digit.repeated(lit ? 3 : 2) + QStringLiteral(".jpg"));
}

QString cupStageFile(int stage)
{
    return ideaFile(QString::number(stage).repeated(2) + QStringLiteral(".jpg"));
}

QString handCursorFile()
{
    return layout::relativePath({layout::kCursorFolder, layout::kHandCursorFile});
}

// Every picture is drawn as the game was designed, and again at twice the
// size for screens that show it scaled up, as its "@2x" sibling.
constexpr int kScales[] = {1, 2};

// Every picture file of the tree at scale 1, relative to it.
QStringList pictureFiles()
{
    QStringList files{handCursorFile()};
    for (int i = 0; i < kMenuButtons; ++i)
        files << buttonFile(i, false) << buttonFile(i, true);
    for (int k = 1; k <= kCupStages; ++k)
        files << cupStageFile(k);
    for (const PictureFolder& f : kPictureFolders)
        for (int n = 0; n <= f.columns * f.rows; ++n)
            files << QStringLiteral("%1/%2.jpg").arg(f.folder).arg(n);
    return files;
}

// Every file of the tree, relative to it.
QSet<QString> expectedTree()
{
    QSet<QString> files{ideaFile(layout::kSongFile), ideaFile(layout::kLyricsFile)};
    for (const QString& picture : pictureFiles())
        for (int scale : kScales)
            files.insert(scaledName(picture, scale));
    return files;
}

// Files left over from an older generation would make the tree wrong.
void removeStrays(const QString& tree, const QSet<QString>& expected)
{
    const QDir root(tree);
    for (QStringView top : layout::kTopFolders) {
        QDirIterator it(root.filePath(top.toString()), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!expected.contains(root.relativeFilePath(path)))
                QFile::remove(path);
        }
    }
}

QString loadFonts(const QString& fontDir)
{
    QString family;
    for (const char* file : {"Andika-Regular.ttf", "Andika-Bold.ttf"}) {
        const QString path = QDir(fontDir).filePath(QLatin1String(file));
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0)
            throw ContentError(QStringLiteral("cannot load the font %1 (install fonts-sil-andika)").arg(path));
        family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    return family;
}

QSize canvasOf(const PictureFolder& f)
{
    return QSize(f.columns * kPieceSide, f.rows * kPieceSide);
}

struct Job {
    QString name;
    std::function<void()> run;
};

// What the picture jobs draw from, which they only read, and where their
// files go, an output set that takes them from any thread.
struct Drawing {
    const QHash<QString, Scene>& scenes;
    const IconLibrary& icons;
    QString fontFamily;
    QDir tree;
    QDir builtin;
    OutputSet& out;

    QString treeFile(const QString& rel, int scale) const { return tree.filePath(scaledName(rel, scale)); }
    QString builtinFile(const QString& name, int scale) const { return builtin.filePath(scaledName(name, scale)); }
};

// The title and its buttons: the buttons are cut from the title's scene.
void drawMenu(const Drawing& d, int scale)
{
    const QImage scene = renderScene(d.scenes.value(QStringLiteral("title")), QSize(600, 400), d.icons, scale);
    d.out.addUnpacked(d.builtinFile(QStringLiteral("title.pix"), scale), drawTitle(scene, d.fontFamily));
    for (int i = 0; i < kMenuButtons; ++i) {
        const MenuButton& b = menuButton(i);
        d.out.addUnpacked(d.builtinFile(QStringLiteral("label%1.pix").arg(i), scale),
                          drawButton(scene, i, ButtonLook::Label, b.labelSize, d.fontFamily));
        d.out.addJpeg(d.treeFile(buttonFile(i, false), scale),
                      drawButton(scene, i, ButtonLook::Normal, b.rect.size(), d.fontFamily));
        d.out.addJpeg(d.treeFile(buttonFile(i, true), scale),
                      drawButton(scene, i, ButtonLook::Lit, b.rect.size(), d.fontFamily));
    }
}

void drawCups(const Drawing& d, int scale)
{
    d.out.addJpeg(d.builtinFile(QStringLiteral("sheet.jpg"), scale), drawCupStage(0, scale));
    d.out.addJpeg(d.builtinFile(QStringLiteral("cup.jpg"), scale), drawCupStage(kCupStages, scale));
    for (int k = 1; k <= kCupStages; ++k)
        d.out.addJpeg(d.treeFile(cupStageFile(k), scale), drawCupStage(k, scale));
}

// Every picture at one scale, a job for each part that can be drawn alone.
QList<Job> pictureJobs(const Drawing& d, int scale)
{
    const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
    QList<Job> jobs;
    for (const PictureFolder& f : kPictureFolders) {
        jobs.append({f.folder + suffix, [&d, f, scale] {
                         const QImage picture = renderScene(d.scenes.value(f.scene), canvasOf(f), d.icons, scale);
                         d.out.addPuzzle(d.tree.filePath(f.folder), picture, f.columns, f.rows, scale);
                     }});
    }
    jobs.append({QStringLiteral("menu") + suffix, [&d, scale] { drawMenu(d, scale); }});
    jobs.append({QStringLiteral("background") + suffix, [&d, scale] {
                     d.out.addJpeg(
                         d.builtinFile(QStringLiteral("background.jpg"), scale),
                         renderScene(d.scenes.value(QStringLiteral("background")), QSize(792, 575), d.icons, scale));
                 }});
    jobs.append({QStringLiteral("cup") + suffix, [&d, scale] { drawCups(d, scale); }});
    jobs.append({QStringLiteral("cursor") + suffix, [&d, scale] {
                     QPoint hotSpot;
                     const QImage hand = drawHandCursor(&hotSpot, scale);
                     d.out.add(d.treeFile(handCursorFile(), scale), encodeCursor(hand, hotSpot));
                 }});
    return jobs;
}

}  // namespace

int main(int argc, char** argv)
{
    // Nothing is shown: the pictures are painted offscreen, but text needs
    // a GUI application for its fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Build machines often run without a login session; give Qt a private
    // runtime folder rather than a warning in every build log.
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zernita-artgen"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the pictures, cursor and song of Зернита."));
    parser.addHelpOption();
    const QCommandLineOption contentOpt(QStringLiteral("content"), QStringLiteral("Folder of the content sources."),
                                        QStringLiteral("dir"));
    const QCommandLineOption iconsOpt(QStringLiteral("icons"), QStringLiteral("The emoji icon set (icons.json)."),
                                      QStringLiteral("file"));
    const QCommandLineOption treeOpt(QStringLiteral("tree"), QStringLiteral("Where the asset tree goes."),
                                     QStringLiteral("dir"));
    const QCommandLineOption builtinOpt(QStringLiteral("builtin"),
                                        QStringLiteral("Where the pictures built into the windows go."),
                                        QStringLiteral("dir"));
    const QCommandLineOption fontsOpt(QStringLiteral("fonts"), QStringLiteral("Folder holding the Andika fonts."),
                                      QStringLiteral("dir"), QStringLiteral(ZERNITA_ANDIKA_DIR));
    const QCommandLineOption verboseOpt(QStringLiteral("verbose"), QStringLiteral("Print how long each part takes."));
    parser.addOptions({contentOpt, iconsOpt, treeOpt, builtinOpt, fontsOpt, verboseOpt});
    parser.process(app);
    for (const QCommandLineOption& o : {contentOpt, iconsOpt, treeOpt, builtinOpt}) {
        if (!parser.isSet(o)) {
            qCritical("zernita-artgen: --%s is required (see --help)", qPrintable(o.names().first()));
            return 2;
        }
    }
    const QDir content(parser.value(contentOpt));
    const QString iconsPath = parser.value(iconsOpt);
    const QDir tree(parser.value(treeOpt));
    const QDir builtin(parser.value(builtinOpt));
    const bool verbose = parser.isSet(verboseOpt);
    QElapsedTimer clock;
    clock.start();

    try {
        const QString family = loadFonts(parser.value(fontsOpt));
        auto mark = [&](const char* what) {
            if (verbose)
                qInfo("%-24s %6lld ms", what, clock.elapsed());
        };

        IconSet iconSet;
        QString error;
        if (!iconSet.load(iconsPath, &error))
            throw ContentError(error);

        // Read every source first, so a mistake stops us before any file is
        // written and the workers only ever read shared data.
        QHash<QString, Scene> scenes;
        QStringList sceneNames = {QStringLiteral("title"), QStringLiteral("background")};
        for (const PictureFolder& f : kPictureFolders)
            sceneNames.append(f.scene);
        QStringList iconNames;
        for (const QString& name : sceneNames) {
            const Scene scene = loadScene(content.filePath(QStringLiteral("scenes/%1.scene").arg(name)));
            for (const QString& icon : scene.iconNames()) {
                if (!iconSet.contains(icon))
                    throw ContentError(QStringLiteral("%1: the icon set has no '%2'").arg(scene.path, icon));
                if (!iconNames.contains(icon))
                    iconNames.append(icon);
            }
            scenes.insert(name, scene);
        }
        QHash<QString, QByteArray> documents;
        for (const QString& icon : iconNames)
            documents.insert(icon, iconSet.svg(icon));
        const IconLibrary icons(documents);
        mark("sources read");
        const Score score = loadScore(content.filePath(QStringLiteral("song.score")));
        const QString licence = iconSetLicence(iconsPath);

        auto treeFile = [&](const QString& rel) { return tree.filePath(rel); };
        auto builtinFile = [&](const QString& name) { return builtin.filePath(name); };

        OutputSet out;
        const Drawing drawing{scenes, icons, family, tree, builtin, out};
        QList<Job> jobs;
        for (int scale : kScales)
            jobs += pictureJobs(drawing, scale);
        jobs.append({QStringLiteral("icon"), [&] {
                         const QByteArray svg = drawAppIconSvg(iconSet.svg(QStringLiteral("crocodile")));
                         out.add(builtinFile(QStringLiteral("icon.svg")), svg);
                         for (int side : kAppIconSizes)
                             out.add(builtinFile(QStringLiteral("icon-%1.png").arg(side)), appIconPng(svg, side));
                     }});
        // The pictures a child answers the questions by, and the speaker that
        // says a question again, straight from the emoji set.
        jobs.append({QStringLiteral("answers"), [&] {
                         out.add(builtinFile(QStringLiteral("answer-yes.svg")),
                                 iconSet.svg(QStringLiteral("check-mark-button")));
                         out.add(builtinFile(QStringLiteral("answer-no.svg")),
                                 iconSet.svg(QStringLiteral("cross-mark")));
                         out.add(builtinFile(QStringLiteral("answer-repeat.svg")),
                                 iconSet.svg(QStringLiteral("speaker-high-volume")));
                     }});
        jobs.append({QStringLiteral("song"), [&] {
                         out.add(treeFile(ideaFile(layout::kSongFile)), encodeWav(synthesise(score), kSampleRate));
                     }});
        jobs.append({QStringLiteral("texts"), [&] {
                         out.add(builtinFile(QStringLiteral("song_lines.txt")),
                                 (score.lines().join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
                         out.add(treeFile(ideaFile(layout::kLyricsFile)), encodeLyrics(score));
                         out.add(builtinFile(QStringLiteral("fluent-emoji-LICENSE.txt")), licence.toUtf8());
                     }});

        QMutex mutex;
        QStringList failures;
        // The song takes longest; start it first so it overlaps the pictures.
        std::stable_sort(jobs.begin(), jobs.end(), [](const Job& x, const Job& y) {
            return (x.name == QLatin1String("song")) > (y.name == QLatin1String("song"));
        });
        QtConcurrent::blockingMap(jobs, [&](const Job& job) {
            try {
                QElapsedTimer timer;
                timer.start();
                job.run();
                if (verbose)
                    qInfo("%-24s %6lld ms", qPrintable(job.name), timer.elapsed());
            } catch (const std::exception& e) {
                QMutexLocker lock(&mutex);
                failures.append(QString::fromUtf8(e.what()));
            }
        });
        if (!failures.isEmpty()) {
            failures.sort();
            throw ContentError(failures.join(QLatin1Char('\n')));
        }
        mark("all drawn");
        out.writeAll();
        removeStrays(tree.absolutePath(), expectedTree());
        mark("all written");
    } catch (const std::exception& e) {
        qCritical("zernita-artgen: %s", e.what());
        return 1;
    }
    return 0;
}
