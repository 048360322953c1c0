// The picture puzzle at every size of its ladder: the board keeps its place
// and size and is divided by the grid, the pieces are cut from the whole
// picture and put together give it again, a big piece waits in a spare cell
// reduced to fit, the last move brings the praise; the sizes on the choice
// screen are chosen, marked and remembered; a locked size offers no choice;
// a whole picture that does not read leaves the designed size with a message.
#include "puzzle/BoardDoubles.h"

#include "app/Windows.h"
#include "assets/AssetPaths.h"
#include "files/Picture.h"
#include "game/Ladder.h"
#include "pictures/GridCut.h"
#include "puzzle/ZernitaForm.h"
#include "support/Failures.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/forms/WindowNames.h"
#include "toolkit/settings/Settings.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace toolkit;
using namespace puzzle;

namespace {

const QRect kBoardArea(312, 56, 321, 449);  // in GenFrame, borders included

ImageCell* p1(ZernitaForm& z, int i)
{
    return z.image(QStringLiteral("p1"), i);
}

// The cells of the board screen that show, each once, in GenFrame.
QList<ImageCell*> shownBoardCells(ZernitaForm& z)
{
    QList<ImageCell*> cells;
    for (ImageCell* cell : z.frame(QStringLiteral("GenFrame"))->findChildren<ImageCell*>())
        if (cell->objectName().startsWith(QLatin1String("p1(")) && cell->isVisible()
            && kBoardArea.contains(cell->geometry()))
            cells << cell;
    return cells;
}

// What the board shows, each cell's picture drawn where the cell stands, at
// its own size from the board's top left, inside its one-pixel border.
QImage boardAsShown(ZernitaForm& z)
{
    QImage shown(320, 448, QImage::Format_RGB32);
    shown.fill(Qt::black);
    QPainter painter(&shown);
    for (ImageCell* cell : shownBoardCells(z))
        painter.drawPixmap(cell->geometry().topLeft() - kBoardArea.topLeft(), cell->picture());
    return shown;
}

// The whole picture as the tree holds it, the size the board is.
QImage wholePicture(ZernitaForm& z, int picture)
{
    return files::loadPicture(z.board().pieceFile(picture, 0)).toImage().convertToFormat(QImage::Format_RGB32);
}

// A click delivered straight to the widget, as a child process of the test
// must make it: its handler has run when the call comes back.
void sendClick(QWidget* target)
{
    const QPointF local = target->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, target->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// The mean difference of the colour channels of two pictures of one size.
double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// The board shows the whole picture: cut pieces give it pixel for pixel; the
// designed size's piece files, coded on their own, give it within the
// roughness of their coding.
bool showsWhole(ZernitaForm& z, int picture)
{
    const QImage shown = boardAsShown(z);
    const QImage whole = wholePicture(z, picture);
    if (!z.board().isDesigned())
        return shown == whole;
    return meanDifference(shown, whole) < 3.0;
}

int visibleSizes(ZernitaForm& z)
{
    int shown = 0;
    for (int k = 0; k < 5; ++k)
        shown += z.image(QStringLiteral("razmer1"), k)->isVisibleTo(z.window()) ? 1 : 0;
    return shown;
}

game::SizeChoice everySize(int pieces)
{
    return {pieces, {4, 6, 12, 24, 35}, true};
}

}  // namespace

class ZernitaSizesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everySizePlaysWhole_data();
    void everySizePlaysWhole();
    void sizeChosenByClickIsMarkedAndRemembered();
    void sizeChosenByKeysAlone();
    void lockedSizeOffersNoChoice();
    void damagedWholePictureKeepsTheDesignedSize();

private:
    ZernitaForm& openPuzzle(const game::SizeChoice& sizes);

    std::unique_ptr<QTemporaryDir> player_, school_;
    std::unique_ptr<FormSet> forms_;
    std::unique_ptr<ScriptedAnswers> answers_;
    ScriptedRandom random_;
};

void ZernitaSizesTest::init()
{
    player_ = std::make_unique<QTemporaryDir>();
    school_ = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, player_->path());
    qputenv("XDG_CONFIG_DIRS", school_->path().toLocal8Bit());
    forms_ = std::make_unique<FormSet>();
    forms_->setOnLastUnloaded([] {});
    defineWindows(*forms_);
    answers_ = std::make_unique<ScriptedAnswers>();
    random_ = ScriptedRandom(11);
}

void ZernitaSizesTest::cleanup()
{
    answers_.reset();
    forms_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ZernitaForm& ZernitaSizesTest::openPuzzle(const game::SizeChoice& sizes)
{
    auto& z = forms_->get<ZernitaForm>(windows::kZernita);
    z.setRandomSource(random_);
    z.offerSizes(sizes);
    z.load();
    z.show();
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(z.window());
    return z;
}

void ZernitaSizesTest::everySizePlaysWhole_data()
{
    QTest::addColumn<int>("pieces");
    QTest::addColumn<int>("picture");
    for (const game::LadderStep& step : game::ladder(game::Puzzle::Picture))
        QTest::addRow("%d pieces", step.pieces) << step.pieces << (step.pieces % 8);
}

void ZernitaSizesTest::everySizePlaysWhole()
{
    QFETCH(int, pieces);
    QFETCH(int, picture);
    ZernitaForm& z = openPuzzle(everySize(pieces));
    QTest::mouseClick(z.image(QStringLiteral("pic1"), picture), Qt::LeftButton);
    QCOMPARE(z.caption(), QStringLiteral("Собери картинку"));
    QCOMPARE(z.board().pieceCount(), pieces);
    QCOMPARE(z.board().isDesigned(), pieces == 35);
    QVERIFY(!z.board().isComplete());

    // The board keeps its place and size: the grid's cells cover it exactly.
    const QList<ImageCell*> cells = shownBoardCells(z);
    QCOMPARE(cells.size(), pieces);
    QRect covered;
    int area = 0;
    for (ImageCell* cell : cells) {
        covered |= cell->geometry();
        area += (cell->width() - 1) * (cell->height() - 1);  // neighbours share a border
    }
    QCOMPARE(covered, kBoardArea);
    QCOMPARE(area, 320 * 448);
    for (int i = 35; i < 43; ++i) {
        QVERIFY(p1(z, i)->isVisible());
        QCOMPARE(p1(z, i)->fitLarger(), pieces != 35);
    }

    // A piece waiting in a spare cell is the piece itself, cut from the
    // whole picture where the grid puts it, and drawn to fit.
    const int spare = pieces;
    const int waiting = z.board().piece(0);
    z.movePiece(0, spare);
    const game::LadderStep& step = *game::stepOf(game::Puzzle::Picture, pieces);
    const QRect home = pictures::gridPieceRect(QSize(320, 448), step.columns, step.rows, (waiting - 1) % step.columns,
                                               (waiting - 1) / step.columns);
    const QImage expected = z.board().isDesigned() ? files::loadPicture(z.board().pieceFile(picture, waiting)).toImage()
                                                   : wholePicture(z, picture).copy(home);
    QCOMPARE(p1(z, 35)->picture().toImage().convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
    z.movePiece(spare, 0);

    // Solved by moves through the spare cell: the last one brings the praise.
    for (int cell = 0; cell < pieces; ++cell) {
        if (z.board().isInPlace(cell))
            continue;
        const auto& cellsNow = z.board().CellPieces();
        const int home = int(std::find(cellsNow.begin(), cellsNow.end(), cell + 1) - cellsNow.begin());
        z.movePiece(cell, spare);
        z.movePiece(home, cell);
        z.movePiece(spare, home);
    }
    QVERIFY(z.board().AllRight);
    QCOMPARE(answers_->asked.size(), 1);
    // The assembled board is the whole picture, pixel for pixel.
    QVERIFY(showsWhole(z, picture));

    // The assembled view too, after a new deal.
    QTest::mouseClick(z.button(QStringLiteral("ReloadButton")), Qt::LeftButton);
    QVERIFY(!z.board().isComplete());
    QTest::mouseClick(z.button(QStringLiteral("AutoButton")), Qt::LeftButton);
    QVERIFY(showsWhole(z, picture));
}

void ZernitaSizesTest::sizeChosenByClickIsMarkedAndRemembered()
{
    ZernitaForm& z = openPuzzle(everySize(35));
    QCOMPARE(visibleSizes(z), 5);
    ImageCell* four = z.image(QStringLiteral("razmer1"), 0);
    ImageCell* designed = z.image(QStringLiteral("razmer1"), 4);
    const QImage fourBefore = four->picture().toImage();
    const QImage designedBefore = designed->picture().toImage();
    QCOMPARE(four->description(), QStringLiteral("Четыре кусочка"));
    QCOMPARE(designed->description(), QStringLiteral("Тридцать пять кусочков, выбрано"));

    QTest::mouseClick(four, Qt::LeftButton);
    QCOMPARE(z.chosenPieces(), 4);
    // The mark moved from the designed size to the one chosen.
    QVERIFY(four->picture().toImage() != fourBefore);
    QVERIFY(designed->picture().toImage() != designedBefore);
    QCOMPARE(four->description(), QStringLiteral("Четыре кусочка, выбрано"));
    QCOMPARE(settings::number(settings::kPieces, 4, 35), std::optional<int>(4));

    QTest::mouseClick(z.image(QStringLiteral("pic1"), 3), Qt::LeftButton);
    QCOMPARE(z.board().pieceCount(), 4);
    // Back to the choice and the designed size: the tree's piece files again.
    QTest::mouseClick(z.button(QStringLiteral("ResetButton")), Qt::LeftButton);
    QTest::mouseClick(designed, Qt::LeftButton);
    QCOMPARE(settings::number(settings::kPieces, 4, 35), std::optional<int>(35));
    QTest::mouseClick(z.image(QStringLiteral("pic1"), 3), Qt::LeftButton);
    QCOMPARE(z.board().pieceCount(), 35);
    for (int cell = 0; cell < 35; ++cell)
        QCOMPARE(p1(z, cell)->picture().toImage(),
                 files::loadPicture(z.board().pieceFile(3, z.board().piece(cell))).toImage());
}

// The keys reach the sizes after the last picture, choose one, and the
// pictures' row opens the board at that size with the keys on its first cell.
void ZernitaSizesTest::sizeChosenByKeysAlone()
{
    ZernitaForm& z = openPuzzle(everySize(35));
    z.window()->activateWindow();
    z.image(QStringLiteral("pic1"), 0)->setFocus();
    const auto type = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, key, modifiers);
    };
    type(Qt::Key_End);
    type(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), z.image(QStringLiteral("razmer1"), 0));
    type(Qt::Key_Right);
    type(Qt::Key_Space);
    QCOMPARE(z.chosenPieces(), 6);
    type(Qt::Key_Home);
    type(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), z.image(QStringLiteral("pic1"), 7));
    type(Qt::Key_Home);
    type(Qt::Key_Return);
    QCOMPARE(z.board().pieceCount(), 6);
    auto* focus = qobject_cast<ImageCell*>(QApplication::focusWidget());
    QVERIFY(focus);
    QVERIFY(focus->isVisible());
    QVERIFY2(focus->description().startsWith(QStringLiteral("Ряд 1, место 1")), qPrintable(focus->description()));
    // The designed board's cells, hidden now, outlived the keys that named
    // them: a screen reader asking for them gets nothing, not a dead call.
    QCOMPARE(p1(z, 0)->description(), QString());
    QVERIFY(p1(z, 35)->description().startsWith(QStringLiteral("Запасная ячейка 1")));
}

void ZernitaSizesTest::lockedSizeOffersNoChoice()
{
    ZernitaForm& z = openPuzzle({6, {6}, false});
    QCOMPARE(visibleSizes(z), 0);
    z.chooseSize(4);
    QCOMPARE(z.chosenPieces(), 6);
    QTest::mouseClick(z.image(QStringLiteral("pic1"), 0), Qt::LeftButton);
    QCOMPARE(z.board().pieceCount(), 6);
    QCOMPARE(z.board().grid().columns, 2);
    QVERIFY(!QFile::exists(player_->filePath(QStringLiteral("zernita/zernita.conf"))));
}

// A teacher's folder whose whole picture is damaged but whose pieces are
// whole: the game goes on, names the file, and plays it at 35 pieces.
void ZernitaSizesTest::damagedWholePictureKeepsTheDesignedSize()
{
    QTemporaryDir dir;
    ZernitaForm& z = openPuzzle(everySize(4));
    for (int piece = 1; piece <= 35; ++piece)
        QVERIFY(QFile::copy(z.board().pieceFile(5, piece), dir.filePath(QStringLiteral("%1.jpg").arg(piece))));
    QFile damaged(dir.filePath(QStringLiteral("0.jpg")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(3000, 'Z'));
    damaged.close();
    z.board().PictureDirs[5] = QDir::toNativeSeparators(dir.path()) + QDir::separator();

    const Ending ending = endingOf([&] {
        sendClick(z.image(QStringLiteral("pic1"), 5));
        QCOMPARE(z.board().pieceCount(), 35);
        QVERIFY(!z.board().isComplete());
        QVERIFY(p1(z, 0)->isVisible());
        // The next picture is whole: the chosen size again.
        z.button(QStringLiteral("ResetButton"))->click();
        sendClick(z.image(QStringLiteral("pic1"), 1));
        QCOMPARE(z.board().pieceCount(), 4);
    });
    QVERIFY2(!ending.failed(), qPrintable(ending.report));
    QCOMPARE(ending.exitStatus, 0);
    QVERIFY2(ending.standardError.contains(dir.filePath(QStringLiteral("0.jpg")))
                 && ending.standardError.contains(QStringLiteral("только из 35 кусочков")),
             qPrintable(ending.standardError));
}

QTEST_MAIN(ZernitaSizesTest)
#include "test_zernita_sizes.moc"
