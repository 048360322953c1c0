#include "puzzle/PuzzleBoard.h"

#include "assets/AssetPaths.h"
#include "toolkit/MessageBox.h"

#include <span>

namespace puzzle {
namespace {

struct Choice {
    const char16_t* caption;
    const char16_t* folder;
};

constexpr Choice kChoices[kPictures] = {
    {u"Собака", u"\\imagin\\animal\\dog2\\"},          {u"Цветок", u"\\imagin\\pflantz\\zwet\\"},
    {u"Белый медведь", u"\\imagin\\animal\\bose\\"},   {u"Соцветие", u"\\imagin\\pflantz\\zwet1\\"},
    {u"Желтый цветок", u"\\imagin\\pflantz\\zwet3\\"}, {u"Собачки", u"\\imagin\\animal\\dog1\\"},
    {u"Пингвины", u"\\imagin\\animal\\pingvin\\"},     {u"Щенок", u"\\imagin\\animal\\dog3\\"},
};

// A draw is Int(r × 34) + 1: piece 35 is never drawn and always comes from
// the repair.
constexpr ShuffleRange kDealRange{1, kBoardCells - 1};

}  // namespace

QString pictureCaption(int choice)
{
    return QString::fromUtf16(kChoices[choice].caption);
}

QString pictureFolder(int choice)
{
    return QString::fromUtf16(kChoices[choice].folder);
}

QString successPrompt()
{
    return QStringLiteral("Картинка собрана верно. Хотите собрать эту картинку еще один раз?");
}

QString messageTitle()
{
    return QStringLiteral("Зернита");
}

PuzzleBoard::PuzzleBoard(PuzzleCells& cells, RandomSource& random) : cells_(cells), random_(&random) {}

void PuzzleBoard::setPictureDirs(const QString& appPath)
{
    for (int i = 0; i < kPictures; ++i)
        PictureDirs[i] = assets::path(appPath, pictureFolder(i));
}

QString PuzzleBoard::pieceFile(int pictureNo, int piece) const
{
    return PictureDirs[pictureNo] + assets::pieceFileName(piece);
}

void PuzzleBoard::LoadNumerPicture()
{
    drawAndRepair(std::span(PieceDeck).subspan(1, kBoardCells), kDealRange, *random_, MatchCount);
    for (int i = 0; i < kCells; ++i)
        CellPieces[i] = i < kBoardCells ? PieceDeck[i + 1] : std::int16_t(0);
    for (int i = kBoardCells + 1; i < int(PieceDeck.size()); ++i)
        PieceDeck[i] = 0;
}

void PuzzleBoard::AllRightMakePicture()
{
    int right = 0;
    for (int i = 0; i < kBoardCells; ++i)
        right += CellPieces[i] == i + 1 ? 1 : 0;
    AllRight = right == kBoardCells;
}

void PuzzleBoard::showDeck(std::int16_t nomer, bool withExample)
{
    for (int i = 0; i < kCells; ++i) {
        if (i < kBoardCells)
            cells_.loadPiece(i, pieceFile(nomer, PieceDeck[i + 1]));
        if (i == 0 && withExample)
            cells_.loadExample(pieceFile(nomer, 0));
        if (i >= kBoardCells)
            cells_.clear(i);
        cells_.setUpDrag(i);
    }
}

void PuzzleBoard::LoadZernitaPicture(std::int16_t& nomer)
{
    LoadNumerPicture();
    // No message here, even for a deal that happens to come out complete.
    AllRightMakePicture();
    showDeck(nomer, true);
    PictureNo = nomer;
}

void PuzzleBoard::LoadMasage()
{
    if (!AllRight)
        return;
    const toolkit::Answer answer = toolkit::ask({successPrompt(), messageTitle(), toolkit::DefaultButton::No});
    if (answer == toolkit::Answer::Yes) {
        std::int16_t nomer = PictureNo;
        LoadZernitaPicture(nomer);
    }
}

void PuzzleBoard::AssembledView()
{
    for (int i = 1; i <= kBoardCells; ++i)
        PieceDeck[i] = std::int16_t(i);
    // The example already shows this picture.
    showDeck(PictureNo, false);
    for (int i = 0; i < kCells; ++i)
        CellPieces[i] = i < kBoardCells ? PieceDeck[i + 1] : std::int16_t(0);
    AllRightMakePicture();
    LoadMasage();
}

void PuzzleBoard::dragStart(int source, toolkit::DataObject& data, toolkit::DropEffect& allowed)
{
    allowed = toolkit::DropEffect::Move;
    data.clear();
    // The source keeps its picture until the move completes.
    if (!cells_.isEmpty(source))
        data.setPicture(cells_.picture(source));
}

bool PuzzleBoard::wouldAccept(int target, const toolkit::DataObject& data) const
{
    return cells_.isEmpty(target) && data.hasFormat(toolkit::ClipFormat::Bitmap);
}

void PuzzleBoard::drop(int target, const toolkit::DataObject& data, toolkit::DropEffect& effect)
{
    if (!wouldAccept(target, data)) {
        effect = toolkit::DropEffect::None;
        return;
    }
    cells_.show(target, data.picture());
    effect = toolkit::DropEffect::Move;
    DropIndex = std::int16_t(target);
}

void PuzzleBoard::dragComplete(int source, toolkit::DropEffect effect)
{
    if (DropIndex == source || effect != toolkit::DropEffect::Move)
        return;
    cells_.clear(source);
    std::swap(CellPieces[DropIndex], CellPieces[source]);
    AllRightMakePicture();
    LoadMasage();
}

}  // namespace puzzle
