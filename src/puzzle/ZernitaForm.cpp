#include "puzzle/ZernitaForm.h"

#include "assets/AssetPaths.h"
#include "assets/TreeLayout.h"
#include "files/CursorFile.h"
#include "files/Picture.h"
#include "game/Phrases.h"
#include "pictures/Captions.h"
#include "toolkit/access/Announcer.h"
#include "toolkit/cells/CellAccessible.h"
#include "toolkit/cells/CellKeys.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/cells/RoundView.h"
#include "toolkit/forms/FailureBox.h"
#include "toolkit/forms/MessageBox.h"
#include "toolkit/forms/WindowNames.h"
#include "toolkit/speech/Voice.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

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
    auto* choice = new CellKeys(
        {
            .areas = rows,
            .cellAt = [this](int n) -> Cell* { return image(kPic1, n); },
            .move = [](int, int) { return false; },
            .describe =
                [this](int n) {
                    return QStringLiteral("Картинка «%1»").arg(frame(QStringLiteral("picramca1"), n)->title());
                },
        },
        window());
    // The keys that opened the board go on with it.
    connect(choice, &CellKeys::activated, this, [this](int n) {
        pic1_Click(n);
        view_->focusCursor();
    });
    // Escape goes back to the menu, as the close box does.
    connect(choice, &CellKeys::cancelled, window(), &QWidget::close);

    // The board's cells show the round; drops, keys, clicks and taps move
    // its pieces.
    view_ = new RoundView(
        board_,
        {
            .cellAt = [this](int n) { return image(kP1, n); },
            .spareColumns = 4,
            .pieceArt = [this](int piece) { return Artwork::load(board_.pieceFile(board_.PictureNo, piece)); },
            .moved = [this](int target) { board_.DropIndex = std::int16_t(target); },
        },
        window());
    connect(view_, &RoundView::completed, this, &ZernitaForm::LoadMasage);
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
        image(kPic1, i)->setPicture(Artwork::load(board_.pieceFile(shown, 0)));
        picture->setTitle(own.lines.at(shown).isEmpty() ? pictureCaption(shown) : own.lines.at(shown));
    }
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
    board_.LoadZernitaPicture(nomer);
    view_->showRound();
    image(QStringLiteral("primer_pic"))->setPicture(Artwork::load(board_.pieceFile(nomer, 0)));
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
