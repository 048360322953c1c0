// A parent's photo on a real desktop: set from the command line it becomes
// the first picture of the puzzle, with its caption and its pieces; reset, the
// game's own picture is back. And the companion window: a photo chosen
// through its file dialog with the keyboard, saved.
#include "PhotoFixtures.h"
#include "e2e/Desktop.h"
#include "e2e/ScreenMap.h"
#include "pictures/OwnPicture.h"
#include "pictures/PictureCheck.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace pictures;

namespace {

// Where things stand in the client areas, in pixels (the design's twips
// divided by 15), beside the map every end-to-end test shares.
using screen::cellInside;
using screen::kPuzzleButton;
const QRect kFirstChoice = screen::kFirstChoiceFrame.adjusted(1, 1, -1, -1);  // inside pic1(0)'s border
const QRect kFirstCaption(40, 40, 150, 14);                                   // the title of picramca1(0)
constexpr QPoint kResetButton(16 + 656 + 44, 16 + 448 + 28);  // «Вернуться к выбору картинки»

QString designFolder()
{
    return QStringLiteral(ZERNITA_BIN_DIR "/imagin/animal/dog2/");
}

QImage loadRgb(const QString& file)
{
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// How far what the screen shows is from a whole picture scaled into the frame.
double fromThumbnail(const QImage& shown, const QString& file)
{
    return meanDifference(shown, loadRgb(file).scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// How far the piece a cell shows is from the nearest piece of a folder.
double fromNearestPiece(const QImage& cell, const QList<QImage>& pieces)
{
    double best = 255;
    for (const QImage& piece : pieces)
        best = std::min(best, meanDifference(cell, piece.copy(0, 0, cell.width(), cell.height())));
    return best;
}

QList<QImage> piecesOf(const QString& folder)
{
    QList<QImage> pieces;
    for (int n = 1; n <= kPieces; ++n)
        pieces << loadRgb(folder + QStringLiteral("%1.jpg").arg(n));
    return pieces;
}

}  // namespace

class OwnPicturesEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void photoBecomesThePuzzleAndResetBringsBackTheOriginal();
    void windowSavesAPhotoChosenByKeys();

private:
    bool runTool(const QStringList& arguments);
    // Opens the puzzle from the menu; its window, or 0.
    quint64 openChoice(Desktop& desktop);
    // The board after choosing the first picture shows pieces of `folder`
    // rather than of `other`.
    bool boardShowsPiecesOf(Desktop& desktop, const QRect& area, const QString& folder, const QString& other);

    QTemporaryDir dir_;
    QString photo_;
    QString ownFolder_;
};

void OwnPicturesEndToEnd::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The game and the tool started from here find the user's folder there.
    qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("data")).toLocal8Bit());
    ownFolder_ = dir_.filePath(QStringLiteral("data/zernita/imagin/animal/dog2/"));
    // The game looks for the user's folder once, at its start.
    QVERIFY(QDir().mkpath(dir_.filePath(QStringLiteral("data/zernita"))));
    photo_ = dir_.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(photofixtures::scene(QSize(1200, 900)).save(photo_, "JPEG", 95));
}

bool OwnPicturesEndToEnd::runTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(ZERNITA_PICTURES), arguments);
    const bool ended = tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit;
    if (!ended || tool.exitCode() != 0)
        qWarning("zernita-pictures %s: %s", qPrintable(arguments.join(QLatin1Char(' '))),
                 tool.readAllStandardError().constData());
    return ended && tool.exitCode() == 0;
}

quint64 OwnPicturesEndToEnd::openChoice(Desktop& desktop)
{
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"), 30000);
    if (!menu)
        return 0;
    const QRect menuArea = desktop.geometry(menu);
    if (desktop.waitForScreen(menuArea, hasDetail, 20000).isNull()
        || !desktop.click(menuArea.topLeft() + kPuzzleButton))
        return 0;
    const quint64 puzzle = desktop.waitForWindow(QStringLiteral("Выбери картинку"), 20000);
    if (!puzzle
        || desktop.waitForScreen(kFirstChoice.translated(desktop.geometry(puzzle).topLeft()), hasDetail, 20000)
               .isNull())
        return 0;
    return puzzle;
}

bool OwnPicturesEndToEnd::boardShowsPiecesOf(Desktop& desktop, const QRect& area, const QString& folder,
                                             const QString& other)
{
    if (!desktop.click(area.topLeft() + kFirstChoice.center())
        || !desktop.waitForWindow(QStringLiteral("Собери картинку"), 20000))
        return false;
    const QList<QImage> mine = piecesOf(folder);
    const QList<QImage> theirs = piecesOf(other);
    const QImage board = desktop.waitForScreen(
        area, [](const QImage& shown) { return hasDetail(shown.copy(cellInside(0))); }, 20000);
    if (board.isNull())
        return false;
    for (int cell = 0; cell < kPieces; ++cell) {
        const QImage shown = board.copy(cellInside(cell));
        const double near = fromNearestPiece(shown, mine), far = fromNearestPiece(shown, theirs);
        if (near > 8 || far < 2 * near) {
            qWarning("cell %d: %.1f from the expected pieces, %.1f from the others", cell, near, far);
            return false;
        }
    }
    return desktop.click(area.topLeft() + kResetButton)
           && desktop.waitForWindow(QStringLiteral("Выбери картинку"), 20000);
}

void OwnPicturesEndToEnd::photoBecomesThePuzzleAndResetBringsBackTheOriginal()
{
    Desktop desktop;
    QVERIFY(desktop.isReady());
    QVERIFY(desktop.launch());

    // As the game came: the design's picture and caption.
    quint64 puzzle = openChoice(desktop);
    QVERIFY2(puzzle, desktop.describe().constData());
    QRect area = desktop.geometry(puzzle);
    const QImage designCaption = desktop.screenshot().copy(kFirstCaption.translated(area.topLeft()));
    QVERIFY(desktop.closeWindow(puzzle));
    QVERIFY(desktop.waitForWindowGone(puzzle));

    QVERIFY(runTool({QStringLiteral("set"), QStringLiteral("1"), photo_, QStringLiteral("--caption"),
                     QStringLiteral("Бабушкин сад")}));
    puzzle = openChoice(desktop);
    QVERIFY2(puzzle, desktop.describe().constData());
    area = desktop.geometry(puzzle);
    const QImage own = desktop.waitForScreen(area, hasDetail);
    QVERIFY(!own.isNull());
    const QImage shownThumbnail = own.copy(kFirstChoice);
    const double toOwn = fromThumbnail(shownThumbnail, ownFolder_ + QStringLiteral("0.jpg"));
    const double toDesign = fromThumbnail(shownThumbnail, designFolder() + QStringLiteral("0.jpg"));
    QVERIFY2(toOwn < 12 && toDesign > 2 * toOwn, qPrintable(QStringLiteral("%1 / %2").arg(toOwn).arg(toDesign)));
    QVERIFY2(meanDifference(own.copy(kFirstCaption), designCaption) > 3, "the caption is still the design's");
    QVERIFY2(boardShowsPiecesOf(desktop, area, ownFolder_, designFolder()), desktop.describe().constData());

    // Reset while the game runs: the next deal and the next visit show the original.
    QVERIFY(runTool({QStringLiteral("reset"), QStringLiteral("1")}));
    QVERIFY(!QFileInfo::exists(ownFolder_));
    QVERIFY(desktop.closeWindow(puzzle));
    QVERIFY(desktop.waitForWindowGone(puzzle));
    puzzle = openChoice(desktop);
    QVERIFY2(puzzle, desktop.describe().constData());
    area = desktop.geometry(puzzle);
    const QImage back = desktop.waitForScreen(area, hasDetail);
    QVERIFY(!back.isNull());
    QVERIFY2(meanDifference(back.copy(kFirstCaption), designCaption) < 1, "the design's caption is not back");
    QVERIFY(fromThumbnail(back.copy(kFirstChoice), designFolder() + QStringLiteral("0.jpg")) < 12);
    // Compared with the photo's pieces as the tool cut them a moment ago.
    QVERIFY(runTool({QStringLiteral("set"), QStringLiteral("2"), photo_}));
    const QString photoPieces = dir_.filePath(QStringLiteral("data/zernita/imagin/pflantz/zwet/"));
    QVERIFY2(boardShowsPiecesOf(desktop, area, designFolder(), photoPieces), desktop.describe().constData());
    QVERIFY(runTool({QStringLiteral("reset"), QStringLiteral("2")}));
}

void OwnPicturesEndToEnd::windowSavesAPhotoChosenByKeys()
{
    Desktop desktop;
    QVERIFY(desktop.isReady());
    QVERIFY(desktop.launch(QStringLiteral(ZERNITA_PICTURES)));
    const QString title = QStringLiteral("Зернита: свои картинки");
    const quint64 window = desktop.waitForWindow(title, 30000);
    QVERIFY2(window, desktop.describe().constData());
    QVERIFY(!desktop.waitForScreen(desktop.geometry(window), hasDetail, 20000).isNull());

    // The keyboard starts on the first picture's «Выбрать фото…».
    QVERIFY(desktop.focus(window));
    QVERIFY(desktop.key(QStringLiteral("space")));
    const quint64 dialog = desktop.waitForWindow(QStringLiteral("Выберите фото для картинки 1"), 20000);
    QVERIFY2(dialog, desktop.describe().constData());
    bool typed = false;
    desktop.run(QStringLiteral("xdotool"),
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), photo_}, &typed, 30000);
    QVERIFY(typed);
    QVERIFY(desktop.key(QStringLiteral("Return")));
    QVERIFY2(desktop.waitForWindow(title + QStringLiteral(" — картинка 1"), 20000), desktop.describe().constData());

    QVERIFY(desktop.key(QStringLiteral("ctrl+s")));
    QVERIFY2(desktop.waitForWindow(title, 20000), desktop.describe().constData());
    // The 1200 × 900 photo has the pixels for the double-size siblings too.
    QCOMPARE(QDir(ownFolder_).entryList(QDir::Files).size(), 72);
    QCOMPARE(QImage(ownFolder_ + QStringLiteral("0@2x.jpg")).size(), QSize(640, 896));
    const QImage photo = QImage(photo_);
    const double diff
        = meanDifference(loadRgb(ownFolder_ + QStringLiteral("0.jpg")), wholePicture(photo, centredCrop(photo.size())));
    QVERIFY2(diff < 6, qPrintable(QString::number(diff)));

    QVERIFY(desktop.closeWindow(window));
    int status = -1;
    QVERIFY(desktop.waitForExit(10000, &status));
    QCOMPARE(status, 0);
    QVERIFY(runTool({QStringLiteral("reset"), QStringLiteral("1")}));
}

QTEST_GUILESS_MAIN(OwnPicturesEndToEnd)
#include "e2e_own_pictures.moc"
