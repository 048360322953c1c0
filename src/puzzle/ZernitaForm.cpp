#include "puzzle/ZernitaForm.h"

#include "assets/AssetPaths.h"
#include "assets/TreeLayout.h"
#include "files/CursorFile.h"
#include "files/Picture.h"
#include "game/Phrases.h"
#include "pictures/Captions.h"
#include "pictures/GridCut.h"
#include "toolkit/access/Announcer.h"
#include "toolkit/cells/CellAccessible.h"
#include "toolkit/cells/CellKeys.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/cells/RoundView.h"
#include "toolkit/forms/FailureBox.h"
#include "toolkit/forms/MessageBox.h"
#include "toolkit/forms/WindowNames.h"
#include "toolkit/look/CutPieces.h"
#include "toolkit/look/Scale.h"
#include "toolkit/look/SizePicture.h"
#include "toolkit/settings/Settings.h"
#include "toolkit/speech/Voice.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

using namespace toolkit;
using namespace puzzle;

namespace {

const QString kP1 = QStringLiteral("p1");
const QString kPic1 = QStringLiteral("pic1");
const QString kHandCursor = layout::backslashPath({layout::kCursorFolder, layout::kHandCursorFile});

// Board cells stand on a pitch of 960 twips and are 975 wide, so that
// neighbours share their one-pixel border.
constexpr int kCellPitch = 960;
constexpr int kCellSide = 975;

TwipRect boardCellRect(int i)
{
    if (i < kBoardCells)
        return {4680 + kCellPitch * (i % kColumns), 840 + kCellPitch * (i / kColumns), kCellSide, kCellSide};
    const int j = i - kBoardCells;
    return {360 + kCellPitch * (j % 4), 5640 + kCellPitch * (j / 4), kCellSide, kCellSide};
}

// The smaller sizes of the ladder have board cells of their own, p1(43) on,
// each size's cells after the last size's; they divide the designed board's
// area, 320 × 448 pixels from its top left, as the pieces divide the whole
// picture, so a piece cut at the picture's size fills its cell as a piece of
// the designed size does.
const QString kRazmer1 = QStringLiteral("razmer1");
constexpr QSize kBoardPixels(kColumns* kCellPitch / kTwipsPerPixel,
                             kBoardCells / kColumns * kCellPitch / kTwipsPerPixel);
constexpr QPoint kBoardTopLeft(4680, 840);

const game::LadderStep& designedSize()
{
    return game::designedStep(game::Puzzle::Picture);
}

int ladderIndex(int pieces)
{
    const auto steps = game::ladder(game::Puzzle::Picture);
    for (std::size_t k = 0; k < steps.size(); ++k)
        if (steps[k].pieces == pieces)
            return int(k);
    return int(steps.size()) - 1;
}

// The p1 index of cell 0 of a size's board.
int firstCellOf(const game::LadderStep& step)
{
    if (step == designedSize())
        return 0;
    int first = kCells;
    for (const game::LadderStep& smaller : game::ladder(game::Puzzle::Picture)) {
        if (smaller == step)
            break;
        first += smaller.pieces;
    }
    return first;
}

TwipRect sizedCellRect(const game::LadderStep& step, int n)
{
    const int column = n % step.columns;
    const int row = n / step.columns;
    const int left = pictures::gridEdge(kBoardPixels.width(), step.columns, column);
    const int right = pictures::gridEdge(kBoardPixels.width(), step.columns, column + 1);
    const int top = pictures::gridEdge(kBoardPixels.height(), step.rows, row);
    const int bottom = pictures::gridEdge(kBoardPixels.height(), step.rows, row + 1);
    // One pixel wider and taller than the pitch, so that neighbours share
    // their border as the designed cells do.
    return {kBoardTopLeft.x() + kTwipsPerPixel * left, kBoardTopLeft.y() + kTwipsPerPixel * top,
            kTwipsPerPixel * (right - left + 1), kTwipsPerPixel * (bottom - top + 1)};
}

// The sizes on the choice screen, in the band between the two rows of
// pictures, fewest pieces first.
TwipRect sizePictureRect(int k)
{
    return {4335 + 600 * k, 3870, 330, 435};
}

}  // namespace

ZernitaForm::ZernitaForm() : Form(windows::kZernita), board_(clock_) {}

ZernitaForm::~ZernitaForm() = default;

FormDesign ZernitaForm::design() const
{
    FormDesign d;
    d.caption = QStringLiteral("Собери зерниту!");
    d.clientWidth = 11880;
    d.clientHeight = 8595;
    d.background = QStringLiteral(":/builtin/background.jpg");

    const QString erst = QStringLiteral("ErstFrame");
    const QString gen = QStringLiteral("GenFrame");
    const QString ramka = QStringLiteral("ramka1");

    DesignBuilder b(d);
    // The choice screen.
    b.add(ControlKind::Frame, erst, -1, {}, {240, 240, 11415, 8175});
    for (int i = 0; i < kPictures; ++i) {
        const QString frame = QStringLiteral("picramca1");
        b.add(ControlKind::Frame, frame, i, erst, {240 + 2760 * (i % 4), i <= 3 ? 360 : 4320, 2535, 3495},
              pictureCaption(i));
        b.addImage(kPic1, i, controlKey(frame, i), {240, 360, 2010, 2745}, true);
    }
    const auto steps = game::ladder(game::Puzzle::Picture);
    for (std::size_t k = 0; k < steps.size(); ++k)
        b.addImage(kRazmer1, int(k), erst, sizePictureRect(int(k)), true).visible = false;

    // The board screen.
    b.add(ControlKind::Frame, gen, -1, {}, {240, 240, 11415, 8175});
    b.add(ControlKind::Frame, ramka, -1, gen, {360, 240, 3735, 4695},
          QStringLiteral("Изображение, которое нужно собрать"));
    b.addImage(QStringLiteral("primer_pic"), -1, ramka, {360, 360, 2970, 4070}, true);
    b.add(ControlKind::Label, QStringLiteral("lab1"), -1, gen, {4560, 120, 4935, 615},
          QStringLiteral("Место для сбора изображения.  Кусочки изображения перетаскиваются с помощью мыши"));
    for (int i = 0; i < kBoardCells; ++i)
        b.addImage(kP1, i, gen, boardCellRect(i), false);
    b.add(ControlKind::Label, QStringLiteral("lab2"), -1, gen, {360, 5160, 3855, 375},
          QStringLiteral("Свободные ячейки для кусочков изображения"));
    for (int i = kBoardCells; i < kCells; ++i)
        b.addImage(kP1, i, gen, boardCellRect(i), false);
    b.add(ControlKind::Button, QStringLiteral("AutoButton"), -1, gen, {9840, 960, 1335, 735},
          QStringLiteral("Посмотреть в собранном виде"));
    b.add(ControlKind::Button, QStringLiteral("ReloadButton"), -1, gen, {9840, 5760, 1335, 855},
          QStringLiteral("Разложить кусочки снова"));
    b.add(ControlKind::Button, QStringLiteral("ResetButton"), -1, gen, {9840, 6720, 1335, 855},
          QStringLiteral("Вернуться к выбору картинки"));
    for (const game::LadderStep& step : steps) {
        if (step == designedSize())
            continue;
        for (int n = 0; n < step.pieces; ++n)
            b.addImage(kP1, firstCellOf(step) + n, gen, sizedCellRect(step, n), false).visible = false;
    }
    return d;
}

void ZernitaForm::wire()
{
    // The board's caption keeps the old system font of the design where this
    // system has it, and the window's font otherwise.
    QLabel* lab1 = label(QStringLiteral("lab1"));
    QFont font = lab1->font();
    font.setFamilies({QStringLiteral("MS Sans Serif"), font.family()});
    font.setPointSizeF(9.75);
    lab1->setFont(font);
    lab1->setTextFormat(Qt::PlainText);

    for (int i = 0; i < kPictures; ++i) {
        ImageCell* picture = image(kPic1, i);
        leaveCaptionToCell(frame(QStringLiteral("picramca1"), i));
        connect(picture, &Cell::mouseMoved, this, &ZernitaForm::pic1_MouseMove);
        connect(picture, &Cell::clicked, this, &ZernitaForm::pic1_Click);
        // The caption over the picture, a parent's own where they gave one.
        if (Voice* voice = Voice::current())
            voice->speakOnRest(picture, [this, i] { return frame(QStringLiteral("picramca1"), i)->title(); });
    }
    const auto steps = game::ladder(game::Puzzle::Picture);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        ImageCell* size = image(kRazmer1, int(k));
        const int pieces = steps[k].pieces;
        connect(size, &Cell::mouseMoved, this, [size] { size->setMousePointerCustom(); });
        connect(size, &Cell::clicked, this, [this, pieces] { chooseSize(pieces); });
        if (Voice* voice = Voice::current())
            voice->speakOnRest(size, [step = steps[k]] { return sizeName(step); });
    }
    connect(button(QStringLiteral("ReloadButton")), &QPushButton::clicked, this, &ZernitaForm::ReloadButton_Click);
    connect(button(QStringLiteral("ResetButton")), &QPushButton::clicked, this, &ZernitaForm::ResetButton_Click);
    connect(button(QStringLiteral("AutoButton")), &QPushButton::clicked, this, &ZernitaForm::AutoButton_Click);
    wireKeys();
}

void ZernitaForm::wireKeys()
{
    // A row of the keys for each row of offered pictures.
    std::vector<game::CursorArea> rows;
    for (int first = 0; first < offered_.size(); first += 4)
        rows.push_back({game::AreaRole::Activate, int(std::min<qsizetype>(4, offered_.size() - first)), 1, first, 0});
    if (rows.size() == 2 && rows[1].columns == 4)
        rows = {{game::AreaRole::Activate, 4, 2, 0, 0}};
    // The sizes offered make a row of their own after the pictures, counted
    // from kPictures on.
    if (sizes_.isChoice())
        rows.push_back({game::AreaRole::Activate, int(sizes_.offered.size()), 1, kPictures, 0});
    const auto sizeAt
        = [this](int n) { return game::stepOf(game::Puzzle::Picture, sizes_.offered[std::size_t(n - kPictures)]); };
    auto* choice = new CellKeys(
        {
            .areas = rows,
            .cellAt = [this, sizeAt](int n) -> Cell* {
                return n < kPictures ? image(kPic1, n) : image(kRazmer1, ladderIndex(sizeAt(n)->pieces));
            },
            .move = [](int, int) { return false; },
            .describe =
                [this, sizeAt](int n) {
                    if (n >= kPictures) {
                        const game::LadderStep& step = *sizeAt(n);
                        return step.pieces == sizes_.pieces ? QStringLiteral("%1, выбрано").arg(sizeName(step))
                                                            : sizeName(step);
                    }
                    return QStringLiteral("Картинка «%1»").arg(frame(QStringLiteral("picramca1"), n)->title());
                },
        },
        window());
    // The keys that opened the board go on with it; a size is chosen where
    // the keys stand.
    connect(choice, &CellKeys::activated, this, [this, sizeAt](int n) {
        if (n >= kPictures) {
            chooseSize(sizeAt(n)->pieces);
            return;
        }
        pic1_Click(n);
        view_->focusCursor();
    });
    // Escape goes back to the menu, as the close box does.
    connect(choice, &CellKeys::cancelled, window(), &QWidget::close);

    makeBoardView();
}

// The board's cells show the round; drops, keys, clicks and taps move its
// pieces. At the designed size they are p1(0 … 34), at another size the
// cells of that size; the spare cells are always p1(35 … 42).
void ZernitaForm::makeBoardView()
{
    delete view_;
    const game::Grid grid = board_.grid();
    const game::LadderStep& step = *game::stepOf(game::Puzzle::Picture, grid.pieces());
    const int first = firstCellOf(step);
    view_ = new RoundView(
        board_,
        {
            .cellAt = [this, first, pieces = grid.pieces()](
                          int n) { return image(kP1, n < pieces ? first + n : kBoardCells + n - pieces); },
            .spareColumns = 4,
            .pieceArt =
                [this](int piece) {
                    if (!board_.isDesigned())
                        return cut_.at(std::size_t(piece - 1));
                    return Artwork::load(board_.pieceFile(board_.PictureNo, piece));
                },
            .moved = [this](int target) { board_.DropIndex = std::int16_t(target); },
        },
        window());
    connect(view_, &RoundView::completed, this, &ZernitaForm::LoadMasage);
    // Only the cells of the size in play show; a big piece waiting in a
    // spare cell is drawn reduced to fit it.
    for (const game::LadderStep& size : game::ladder(game::Puzzle::Picture))
        for (int n = 0; n < size.pieces; ++n)
            image(kP1, firstCellOf(size) + n)->setVisible(size.pieces == grid.pieces());
    for (int i = kBoardCells; i < kCells; ++i)
        image(kP1, i)->setFitLarger(!board_.isDesigned());
}

// A new deal, the assembled view or the other screen: the piece in hand goes
// back before its cell changes.
void ZernitaForm::putPieceBack()
{
    if (view_)
        view_->putBack();
}

void ZernitaForm::onLoad()
{
    AppPath = assets::appPath();
    // Every picture keeps a cursor of its own, all from one read of the file.
    const CursorArt hand = CursorArt::load(assets::path(AppPath, kHandCursor));
    for (int i = 0; i < kPictures; ++i)
        image(kPic1, i)->setMouseIcon(hand);
    for (std::size_t k = 0; k < game::ladder(game::Puzzle::Picture).size(); ++k)
        image(kRazmer1, int(k))->setMouseIcon(hand);
    board_.setPictureDirs(AppPath);
    // A parent may have given their own pictures captions of their own.
    const pictures::Captions own = pictures::readCaptions(pictures::captionsFile(assets::userFolder()));
    if (!own.error.isEmpty())
        files::fail(own.error);
    for (int i = 0; i < kPictures; ++i) {
        QGroupBox* picture = frame(QStringLiteral("picramca1"), i);
        picture->setVisible(i < offered_.size());
        if (i >= offered_.size())
            continue;
        const int shown = offered_.at(i);
        image(kPic1, i)->setPicture(wholeArt(shown));
        picture->setTitle(own.lines.at(shown).isEmpty() ? pictureCaption(shown) : own.lines.at(shown));
    }
    showSizes();
    showChoiceScreen();
}

void ZernitaForm::onUnload()
{
    hide();
    emit openRequested(windows::kOneForm);
}

void ZernitaForm::showChoiceScreen()
{
    putPieceBack();
    frame(QStringLiteral("ErstFrame"))->setVisible(true);
    frame(QStringLiteral("GenFrame"))->setVisible(false);
    setCaption(QStringLiteral("Выбери картинку"));
}

void ZernitaForm::pic1_MouseMove(int index)
{
    image(kPic1, index)->setMousePointerCustom();
}

void ZernitaForm::pic1_Click(int index)
{
    showBoard(offered_.value(index, index));
}

void ZernitaForm::showBoard(int picture)
{
    frame(QStringLiteral("ErstFrame"))->setVisible(false);
    frame(QStringLiteral("GenFrame"))->setVisible(true);
    setCaption(QStringLiteral("Собери картинку"));
    std::int16_t nomer = std::int16_t(picture);
    LoadZernitaPicture(nomer);
}

void ZernitaForm::LoadZernitaPicture(std::int16_t& nomer)
{
    // The size chosen, unless this picture's whole picture does not read:
    // then its piece files, at the designed size.
    const game::LadderStep* step = game::stepOf(game::Puzzle::Picture, sizes_.pieces);
    board_.PictureNo = nomer;
    if (!step || (!(*step == designedSize()) && !cutInto(*step)))
        step = &designedSize();
    const game::Grid grid = game::gridOf(*step, kSpareCells);
    if (board_.grid() != grid) {
        board_.resize(grid);
        makeBoardView();
    }
    board_.LoadZernitaPicture(nomer);
    view_->showRound();
    image(QStringLiteral("primer_pic"))->setPicture(wholeArt(nomer));
}

void ZernitaForm::offerSizes(const game::SizeChoice& sizes)
{
    sizes_ = sizes.playable(game::Puzzle::Picture);
}

void ZernitaForm::chooseSize(int pieces)
{
    if (!sizes_.offers(pieces))
        return;
    const bool changed = pieces != sizes_.pieces;
    sizes_.pieces = pieces;
    if (changed && sizes_.remembered)
        settings::setNumber(settings::kPieces, pieces);
    if (isLoaded()) {
        showSizes();
        Announcer::say(window(),
                       QStringLiteral("Выбрано: %1").arg(sizeName(*game::stepOf(game::Puzzle::Picture, pieces))));
    }
}

// The sizes offered, when there is a choice, the size in play marked.
void ZernitaForm::showSizes()
{
    const auto steps = game::ladder(game::Puzzle::Picture);
    const bool choice = sizes_.isChoice();
    for (std::size_t k = 0; k < steps.size(); ++k) {
        ImageCell* size = image(kRazmer1, int(k));
        const bool offered = sizes_.offers(steps[k].pieces);
        size->setVisible(choice && offered);
        if (!choice || !offered)
            continue;
        // The cell's inside at the design's size, within its border.
        const QSize pixels = sizePictureRect(int(k)).pixels().size() - QSize(2, 2);
        const bool present = steps[k].pieces == sizes_.pieces;
        size->setPicture(sizePicture(steps[k], QSizeF(designedSize().columns, designedSize().rows), pixels, present));
    }
}

// A picture's whole picture, for the choice screen and the example; one that
// does not read is named on standard error and stays blank, and the picture
// plays at the designed size from its piece files.
Artwork ZernitaForm::wholeArt(int picture)
{
    if (uncut_.contains(picture))
        return {};
    const QString file = assets::locate(board_.pieceFile(picture, 0));
    QImage whole;
    if (const QString problem = files::readPicture(file, &whole); !problem.isEmpty()) {
        reportUncut(picture, file, problem);
        return {};
    }
    return Artwork::load(board_.pieceFile(picture, 0));
}

void ZernitaForm::reportUncut(int picture, const QString& file, const QString& problem)
{
    uncut_.insert(picture);
    std::fprintf(stderr, "zernita: не удалось загрузить картинку «%s»: %s; её можно собрать только из %d кусочков\n",
                 qPrintable(file), qPrintable(problem), designedSize().pieces);
}

// The picture in play cut into the step's grid, sharp where the screen
// enlarges the board; false, and the picture reported, when its whole
// picture does not read.
bool ZernitaForm::cutInto(const game::LadderStep& step)
{
    cut_.clear();
    if (uncut_.contains(board_.PictureNo))
        return false;
    const bool sharp = scaleOf(window()) * window()->devicePixelRatioF() >= kTwiceFromEnlargement;
    CutPieces cut = cutPieces(board_.pieceFile(board_.PictureNo, 0), kBoardPixels, step.columns, step.rows, sharp);
    if (!cut.problem.isEmpty()) {
        reportUncut(board_.PictureNo, cut.file, cut.problem);
        return false;
    }
    cut_ = std::move(cut.pieces);
    return true;
}

void ZernitaForm::offerPictures(const QList<int>& pictures)
{
    offered_.clear();
    for (int picture : pictures)
        if (picture >= 0 && picture < kPictures && !offered_.contains(picture))
            offered_ << picture;
    if (offered_.isEmpty())
        for (int picture = 0; picture < kPictures; ++picture)
            offered_ << picture;
}

void ZernitaForm::startOn(int picture)
{
    load();
    showBoard(picture);
    if (view_)
        view_->keys()->placeCursor(0);
    show();
}

void ZernitaForm::ReloadButton_Click()
{
    putPieceBack();
    std::int16_t nomer = board_.PictureNo;
    LoadZernitaPicture(nomer);
    Announcer::say(window(), QStringLiteral("Кусочки разложены снова"));
}

void ZernitaForm::ResetButton_Click()
{
    showChoiceScreen();
}

void ZernitaForm::AutoButton_Click()
{
    putPieceBack();
    board_.AssembledView();
    // The example already shows this picture.
    view_->showRound();
    LoadMasage();
}

void ZernitaForm::movePiece(int from, int to)
{
    if (view_)
        view_->move(from, to);
}

void ZernitaForm::LoadMasage()
{
    if (!board_.AllRight)
        return;
    if (ask({game::phrases::puzzleDone().shown, QStringLiteral("Зернита"), DefaultButton::No}) == Answer::Yes) {
        std::int16_t nomer = board_.PictureNo;
        LoadZernitaPicture(nomer);
    }
}
