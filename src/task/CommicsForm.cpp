#include "task/CommicsForm.h"

#include "assets/AssetPaths.h"
#include "files/Picture.h"
#include "game/Phrases.h"
#include "task/CommicsDesign.h"
#include "task/SingAlong.h"
#include "task/StoryCaptions.h"
#include "toolkit/access/Announcer.h"
#include "toolkit/access/CoveredPart.h"
#include "toolkit/cells/CellKeys.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/cells/RoundView.h"
#include "toolkit/forms/MessageBox.h"
#include "toolkit/forms/WindowNames.h"
#include "toolkit/look/CutPieces.h"
#include "toolkit/look/Scale.h"
#include "toolkit/look/SizePicture.h"
#include "toolkit/settings/Settings.h"
#include "toolkit/sound/MediaControl.h"
#include "toolkit/speech/Voice.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

using namespace commics;
using namespace toolkit;

namespace {

const QString kSongLinesFile = QStringLiteral(":/builtin/song_lines.txt");

// The questions after a finished picture wait for a deliberate Yes, so that
// a stray Enter does not throw the solved board away.
Answer askPlayer(const game::Phrase& phrase, DefaultButton defaultButton)
{
    return ask({phrase.shown, QStringLiteral("Зернита"), defaultButton});
}

void startPictureDrag(const ImageCell* cell, DataObject& data, DropEffect& allowed)
{
    allowed = DropEffect::Move;
    data.clear();
    if (!cell->isEmpty())
        data.setPicture(cell->artwork());
}

// The cell that shows song line or story picture `entry`: the orders are
// permutations, so there is always one.
int cellShowing(const CommicsState::Numbers11& order, int entry)
{
    int cell = 0;
    while (cell < kStories - 1 && order[cell] != entry)
        ++cell;
    return cell;
}

void startTextDrag(const TextBox* box, DataObject& data, DropEffect& allowed)
{
    allowed = DropEffect::Move;
    data.clear();
    if (!box->text().isEmpty())
        data.setText(box->text());
}

const game::LadderStep& designedSize()
{
    return game::designedStep(game::Puzzle::Story);
}

constexpr QSize kBoardPixels(kBoardColumns * 64, kBoardColumns * 64);  // 320 × 320

}  // namespace

CommicsForm::CommicsForm(std::unique_ptr<RandomSource> random, QString appFolder)
    : Form(windows::kCommics),
      task_(std::move(random)),
      appFolder_(std::move(appFolder))
{}

FormDesign CommicsForm::design() const
{
    return commics::design([](QWidget* parent) { return new MediaControl(parent); });
}

void CommicsForm::wire()
{
    wireBoard();
    wireSongStage();
    // A child who cannot read hears the instructions by pointing at them.
    if (Voice* voice = Voice::current()) {
        voice->speakOnRest(label(kLbZernitaHead), [] { return game::phrases::cupStageHelp().shown; });
        voice->speakOnRest(label(kLbHelp), [] { return game::phrases::songStageHelp().shown; });
    }
}

void CommicsForm::wireBoard()
{
    makeBoardView();
    connect(button(kAutoButton), &QPushButton::clicked, this, &CommicsForm::AutoButton_Click);
    connect(button(kResetButton), &QPushButton::clicked, this, &CommicsForm::ResetButton_Click);
    wireSizes();
}

// The round counts its cells from 0, the window from 1; a smaller size's
// board cells are its own, the spare cells always ComicImageParty(26 … 29).
void CommicsForm::makeBoardView()
{
    delete view_;
    const game::Round& cup = task_.state().cup;
    const int pieces = cup.pieceCount();
    const int first = firstSizedCell(pieces);
    view_ = new RoundView(
        task_.state().cup,
        {
            .cellAt = [this, first, pieces](
                          int n) { return boardCell(n < pieces ? first + n : kBoardCells + kFirstCell + n - pieces); },
            .spareColumns = 1,
            .pieceArt =
                [this](int piece) {
                    if (!task_.state().cup.isDesigned())
                        return cut_.at(std::size_t(piece - 1));
                    return Artwork::load(task_.pieceFile(piece));
                },
            .moved = [this](int target) { task_.state().DropIndex = std::int16_t(target); },
        },
        window());
    connect(view_, &RoundView::completed, this, &CommicsForm::LoadMasage);
    for (const game::LadderStep& size : game::ladder(game::Puzzle::Story))
        for (int n = 0; n < size.pieces; ++n)
            boardCell(firstSizedCell(size.pieces) + n)->setVisible(size.pieces == pieces);
    for (int i = kBoardCells + kFirstCell; i <= kLastCell; ++i)
        boardCell(i)->setFitLarger(!cup.isDesigned());
}

// The sizes offered, beside the first story puzzle only: a click, a tap or
// the keys choose one, and the voice says its name when the pointer rests.
void CommicsForm::wireSizes()
{
    const auto steps = game::ladder(game::Puzzle::Story);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        ImageCell* size = image(kRazmer1, int(k));
        connect(size, &Cell::clicked, this, [this, pieces = steps[k].pieces] { chooseSize(pieces); });
        if (Voice* voice = Voice::current())
            voice->speakOnRest(size, [step = steps[k]] { return sizeName(step); });
    }
    if (!sizes_.isChoice())
        return;
    const auto sizeAt = [this](int n) { return game::stepOf(game::Puzzle::Story, sizes_.offered[std::size_t(n)]); };
    const auto cellOf = [this, sizeAt](int n) -> Cell* {
        const auto steps = game::ladder(game::Puzzle::Story);
        return image(kRazmer1, int(std::find(steps.begin(), steps.end(), *sizeAt(n)) - steps.begin()));
    };
    sizeKeys_ = new CellKeys({
                                 .areas = {{game::AreaRole::Activate, int(sizes_.offered.size()), 1, 0, 0}},
                                 .cellAt = cellOf,
                                 .move = [](int, int) { return false; },
                                 .describe =
                                     [this, sizeAt](int n) {
                                         const game::LadderStep& step = *sizeAt(n);
                                         return step.pieces == sizes_.pieces
                                                    ? QStringLiteral("%1, выбрано").arg(sizeName(step))
                                                    : sizeName(step);
                                     },
                             },
                             window());
    connect(sizeKeys_, &CellKeys::activated, this, [this, sizeAt](int n) { chooseSize(sizeAt(n)->pieces); });
}

void CommicsForm::offerSizes(const game::SizeChoice& sizes)
{
    sizes_ = sizes.playable(game::Puzzle::Story);
}

void CommicsForm::chooseSize(int pieces)
{
    if (!sizes_.offers(pieces))
        return;
    if (pieces != sizes_.pieces && sizes_.remembered)
        settings::setNumber(settings::kStoryPieces, pieces);
    const bool changed = pieces != sizes_.pieces;
    sizes_.pieces = pieces;
    if (!isLoaded())
        return;
    // Only the first puzzle is offered a size; it is dealt again at it.
    if (changed && state().PuzzleCount == 1) {
        view_->putBack();
        LoadZernitaPicture(state().cup.PictureNo);
    }
    showSizes();
    Announcer::say(window(), QStringLiteral("Выбрано: %1").arg(sizeName(*game::stepOf(game::Puzzle::Story, pieces))));
}

// The sizes show while the first story puzzle is in play, and a choice
// there is to make.
void CommicsForm::showSizes()
{
    const auto steps = game::ladder(game::Puzzle::Story);
    const bool choice = sizes_.isChoice() && state().PuzzleCount == 1;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        ImageCell* size = image(kRazmer1, int(k));
        const bool offered = sizes_.offers(steps[k].pieces);
        size->setVisible(choice && offered);
        if (!choice || !offered)
            continue;
        const QSize pixels(38, 38);  // the cell's 40 pixels within its border
        const bool present = steps[k].pieces == sizes_.pieces;
        size->setPicture(sizePicture(steps[k], QSizeF(designedSize().columns, designedSize().rows), pixels, present));
    }
}

void CommicsForm::wireSongStage()
{
    auto* pictureDrags = new DragArray(
        {
            .dragStart = [this](int source, DataObject& data,
                                DropEffect& allowed) { startPictureDrag(storyCell(source), data, allowed); },
            .drop = [this](int target, const DataObject& data,
                           DropEffect& effect) { storyPictureDrop(target, data, effect); },
            .dragComplete
            = [this](int source,
                     DropEffect effect) { storyDragComplete(source, effect, &CommicsForm::exchangePictures); },
            .wouldAccept = {},  // every cell takes a picture
        },
        window());
    auto* lineDrags = new DragArray(
        {
            .dragStart = [this](int source, DataObject& data,
                                DropEffect& allowed) { startTextDrag(textCell(source), data, allowed); },
            .drop = [this](int target, const DataObject& data, DropEffect& effect) { lineDrop(target, data, effect); },
            .dragComplete
            = [this](int source, DropEffect effect) { storyDragComplete(source, effect, &CommicsForm::exchangeLines); },
            .wouldAccept = {},  // every box takes a line
        },
        window());
    for (int i = 0; i < kStories; ++i) {
        setUpDrags(storyCell(i), pictureDrags);
        setUpDrags(textCell(i), lineDrags);
    }
    wireSongKeys();
    connect(button(kEndButton), &QPushButton::clicked, this, &CommicsForm::EndButton_Click);
    singAlong_ = new SingAlong(
        soundControl(),
        {
            .box = [this](int line) { return textCell(cellShowing(state().TextOrder, line)); },
            .frame
            = [this](int line) { return frame(kImageFrame, imageFrameIndex(cellShowing(state().PictureOrder, line))); },
        });
}

// The keys count the story cells 0 … 9 and the text boxes 10 … 19; a
// picture never goes into a text box.
void CommicsForm::wireSongKeys()
{
    songKeys_ = new CellKeys(
        {
            .areas
            = {{game::AreaRole::Pieces, 5, kStories / 5, 0, 0}, {game::AreaRole::Pieces, 5, kStories / 5, kStories, 1}},
            .cellAt = [this](int n) -> Cell* {
                return n < kStories ? static_cast<Cell*>(storyCell(n)) : textCell(n - kStories);
            },
            .move = [this](int from, int to) { return exchangeCells(from, to); },
            .describe =
                [this](int n) {
                    if (n < kStories)
                        return QStringLiteral("Место %1: %2").arg(n + 1).arg(storyCaption(state().PictureOrder[n]));
                    return QStringLiteral("Строчка на месте %1: %2")
                        .arg(n - kStories + 1)
                        .arg(textCell(n - kStories)->text());
                },
        },
        window());
}

void CommicsForm::setUpDrags(Cell* cell, DragArray* drags)
{
    drags->setUp(cell);
    connect(cell, &Cell::mouseDown, drags, [cell, drags](int, Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            drags->beginDrag(cell);
    });
}

void CommicsForm::onLoad()
{
    finishLook(*this);
    const QString appPath = appFolder_.isEmpty() ? assets::appPath() : appFolder_;
    label(kLbSound)->hide();
    soundControl()->hide();
    // The cup stage covers the song stage, and nothing covered may take the
    // focus: Tab would reach the hidden «Закончить сбор», and Return on its
    // question, Yes by default, would throw the child's progress away.
    frame(kBoutHistoriFrame)->setEnabled(false);
    setCoveredForReaders(frame(kBoutHistoriFrame), true);
    image(kPictureBaute, kFinishedCup)->setDescription([] { return QStringLiteral("Кубок, который нужно построить"); });
    ImageCell* sheet = image(kPictureBaute, kCupSheet);
    sheet->setProperty("partsDrawn", 0);
    sheet->setDescription([sheet] {
        return QStringLiteral("Листок: кубок нарисован на %1 из %2 частей")
            .arg(sheet->property("partsDrawn").toInt())
            .arg(kStories);
    });
    task_.begin(appPath, readSongLines(kSongLinesFile));
    showStoryCells();
    putNextPuzzle();
    // The window opens on the board, so that a screen reader names the cell
    // after the title and the first key already plays.
    view_->focusCursor();
    say(game::phrases::cupStageHelp().spoken);
}

void CommicsForm::onUnload()
{
    // The song is part of this window and ends with it.
    soundControl()->setCommand(QStringLiteral("stop"));
    soundControl()->setCommand(QStringLiteral("close"));
    // The task window does not hide itself here; its unloading takes it away.
    emit openRequested(windows::kOneForm);
}

void CommicsForm::ResetButton_Click()
{
    leaveAfter(game::phrases::startOver());
}

void CommicsForm::EndButton_Click()
{
    leaveAfter(state().TaskDone ? game::phrases::alreadyDone() : game::phrases::startOver());
}

void CommicsForm::leaveAfter(const game::Phrase& question)
{
    if (askPlayer(question, DefaultButton::Yes) == Answer::No)
        return;
    hide();
    unload();
}

// --- Cup stage ---------------------------------------------------------------

void CommicsForm::LoadZernitaPicture(const std::int16_t& nomer)
{
    // The size chosen, its pieces cut from the story picture; the designed
    // size from the piece files, and where the whole picture does not read.
    const game::LadderStep* step = game::stepOf(game::Puzzle::Story, sizes_.pieces);
    cut_.clear();
    if (step && !(*step == designedSize())) {
        const bool sharp = scaleOf(window()) * window()->devicePixelRatioF() >= kTwiceFromEnlargement;
        CutPieces cut = cutPieces(task_.storyPicturePath(nomer), kBoardPixels, step->columns, step->rows, sharp);
        cut_ = std::move(cut.pieces);
        if (!cut.problem.isEmpty())
            step = nullptr;
    }
    if (!step)
        step = &designedSize();
    const game::Grid grid = game::gridOf(*step, kLastCell - kBoardCells);
    if (task_.state().cup.grid() != grid) {
        task_.state().cup.resize(grid);
        makeBoardView();
    }
    task_.dealPuzzle(nomer);
    showBoard();
}

void CommicsForm::putNextPuzzle()
{
    const std::int16_t nomer = task_.nextPuzzle();
    LoadZernitaPicture(nomer);
    image(kPrimerPicture)->setPicture(Artwork::load(task_.storyPicturePath(nomer)));
    task_.countPuzzle();
    showSizes();
}

void CommicsForm::showBoard()
{
    view_->showRound();
}

void CommicsForm::movePiece(int from, int to)
{
    view_->move(boardIndex(from), boardIndex(to));
}

void CommicsForm::AutoButton_Click()
{
    view_->putBack();
    task_.assemble();
    showBoard();
    LoadMasage();
}

void CommicsForm::LoadMasage()
{
    if (!state().cup.AllRight)
        return;
    if (askPlayer(game::phrases::cupPictureDone(), DefaultButton::No) == Answer::No)
        return;
    image(kPictureBaute, kCupSheet)->setPicture(Artwork::load(task_.cupPath()));
    image(kPictureBaute, kCupSheet)->setProperty("partsDrawn", int(state().PuzzleCount));
    if (!task_.isLastPuzzle()) {
        putNextPuzzle();
        return;
    }
    if (askPlayer(game::phrases::allPicturesDone(), DefaultButton::No) == Answer::Yes) {
        frame(kBoutHistoriFrame)->setEnabled(true);
        setCoveredForReaders(frame(kBoutHistoriFrame), false);
        frame(kFrZernitHistoty)->hide();
        frame(kBoutHistoriFrame)->show();
        songKeys_->focusCursor();
        say(game::phrases::songStageHelp().spoken);
    }
}

// --- Song stage --------------------------------------------------------------

void CommicsForm::showStoryCells()
{
    for (int i = 0; i < kStories; ++i) {
        storyCell(i)->setPicture(Artwork::load(task_.storyPicturePath(state().PictureOrder[i])));
        textCell(i)->setText(task_.lineOfTextCell(i));
    }
}

void CommicsForm::storyPictureDrop(int target, const DataObject& data, DropEffect& effect)
{
    if (!data.hasFormat(ClipFormat::Bitmap)) {
        effect = DropEffect::None;
        return;
    }
    storyCell(target)->setPicture(data.picture());
    acceptDrop(target, effect);
}

void CommicsForm::lineDrop(int target, const DataObject& data, DropEffect& effect)
{
    if (!data.hasFormat(ClipFormat::Text)) {
        effect = DropEffect::None;
        return;
    }
    textCell(target)->setText(data.text());
    acceptDrop(target, effect);
}

// Keys, clicks and taps exchange two cells as a drag between them does,
// without a drag; a picture never goes into a text box.
bool CommicsForm::exchangeCells(int from, int to)
{
    const bool pictures = from < kStories;
    if ((to < kStories) != pictures)
        return false;
    const int source = pictures ? from : from - kStories;
    const int target = pictures ? to : to - kStories;
    task_.state().DropIndex = std::int16_t(target);
    if (pictures)
        storyCell(target)->setPicture(storyCell(source)->artwork());
    else
        textCell(target)->setText(textCell(source)->text());
    storyDragComplete(source, DropEffect::Move,
                      pictures ? &CommicsForm::exchangePictures : &CommicsForm::exchangeLines);
    return true;
}

void CommicsForm::acceptDrop(int target, DropEffect& effect)
{
    effect = DropEffect::Move;
    task_.state().DropIndex = std::int16_t(target);
}

// Every drag ends in the check, even one that exchanged nothing: a click on a
// right arrangement praises the player again.
void CommicsForm::storyDragComplete(int source, DropEffect effect, void (CommicsForm::*exchange)(int, int))
{
    const int target = state().DropIndex;
    if (effect == DropEffect::Move && target != source) {
        (this->*exchange)(source, target);
        singAlong_->follow();  // the line being sung may have moved
    }
    task_.RigthtCommics();
    EndHistori();
}

// The target already shows what was dropped; the source takes the target's
// former content from its file or from the song.
void CommicsForm::exchangePictures(int source, int target)
{
    task_.exchangePictures(source, target);
    storyCell(source)->setPicture(Artwork::load(task_.storyPicturePath(state().PictureOrder[source])));
}

void CommicsForm::exchangeLines(int source, int target)
{
    task_.exchangeLines(source, target);
    textCell(source)->setText(task_.lineOfTextCell(source));
}

void CommicsForm::EndHistori()
{
    if (!state().StoryRight)
        return;
    if (askPlayer(game::phrases::songDone(), DefaultButton::Yes) == Answer::Yes)
        playSong();
    task_.markDone();
}

// Every Yes opens the song again, so it starts from the beginning.
void CommicsForm::playSong()
{
    MediaControl* sound = soundControl();
    sound->setDeviceType(QStringLiteral("WaveAudio"));
    sound->setFileName(task_.songPath());
    sound->setCommand(QStringLiteral("open"));
    QStringList lines;
    for (int k = 0; k < kStories; ++k)
        lines << state().SongLines[k];
    singAlong_->load(task_.songPath(), lines);
    sound->setCommand(QStringLiteral("play"));
    label(kLbSound)->show();
    sound->show();
}

// --- Controls ----------------------------------------------------------------

ImageCell* CommicsForm::boardCell(int i) const
{
    return image(kComicImageParty, i);
}

ImageCell* CommicsForm::storyCell(int i) const
{
    return image(kCommicsImage, i);
}

TextBox* CommicsForm::textCell(int i) const
{
    return textBox(kHistoriText, i);
}

MediaControl* CommicsForm::soundControl() const
{
    return static_cast<MediaControl*>(control(kWavMMC));
}
