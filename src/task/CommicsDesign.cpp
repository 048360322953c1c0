/*
 * Builds the design table of the song task window and finishes its look once the controls exist.
 * The song stage's frame and the cup stage's frame FrZernitHistoty share the same left, top and
 * width, and the cup frame is added second and is 120 twips taller, so it covers the song stage.
 * Each helper adds controls to a DesignBuilder, names the parent frame by its key, and gives
 * rectangles in twips relative to that parent. finishLook must run after the controls are made: it
 * sets the window font first, then shrinks each listed label's font until its wrapped text fits.
 */
#include "task/CommicsDesign.h"

#include "game/Phrases.h"
#include "task/CommicsState.h"
#include "toolkit/forms/Form.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>

using namespace toolkit;

namespace commics {
namespace {

constexpr int kStageLeft = 120;
constexpr int kStageTop = 120;
constexpr int kStageWidth = 11535;
// Board cells are 975 twips wide but placed 960 apart, so neighbouring cells overlap by 15 twips.
constexpr int kCellTwips = 975;
constexpr int kCellPitch = 960;

// Slots lie in two rows of five: k = 7 gives column 2, row 1, so its frame is at 4680, 3960. Only
// the frame takes the swapped index; the picture, label and text box inside it keep k.
void addStorySlot(DesignBuilder& b, int k, const QString& caption)
{
    const QString frame = controlKey(kImageFrame, imageFrameIndex(k));
    b.add(ControlKind::Frame, kImageFrame, imageFrameIndex(k), kBoutHistoriFrame,
          {120 + 2280 * (k % 5), 360 + 3600 * (k / 5), 2175, 3495}, caption);
    // The first picture cell was drawn two pixels smaller than the others.
    const int side = k == 0 ? 1905 : 1935;
    b.addImage(kCommicsImage, k, frame, {120, 240, side, side}, true);
    b.add(ControlKind::Label, kLbImageText, k, frame, {240, 2280, 1095, 255}, QStringLiteral("Текст"));
    b.add(ControlKind::TextBox, kHistoriText, k, frame, {120, 2640, 1935, 735});
}

void addSongStage(DesignBuilder& b, const std::function<QWidget*(QWidget*)>& makeSoundControl)
{
    b.add(ControlKind::Frame, kBoutHistoriFrame, -1, {}, {kStageLeft, kStageTop, kStageWidth, 8295});
    // The loop below indexes these captions by k, so kStories may not exceed these ten entries.
    const QStringList captions = {
        QStringLiteral("Первый рисунок"),    QStringLiteral("Второй рисунок"),  QStringLiteral("Треттий рисунок"),
        QStringLiteral("Четвертый рисунок"), QStringLiteral("Пятый рисунок"),   QStringLiteral("Шестой рисунок"),
        QStringLiteral("Седьмой рисунок"),   QStringLiteral("Восьмой рисунок"), QStringLiteral("Девятый рисунок"),
        QStringLiteral("Десятый рисунок"),
    };
    for (int k = 0; k < kStories; ++k)
        addStorySlot(b, k, captions[k]);

    b.add(ControlKind::Label, kLbHelp, -1, kBoutHistoriFrame, {480, 7560, 6855, 615},
          game::phrases::songStageHelp().shown);
    // The label starts hidden, and so does the sound control below, whose widget makeSoundControl
    // builds.
    b.add(ControlKind::Label, kLbSound, -1, kBoutHistoriFrame, {7680, 7560, 1575, 255},
          QStringLiteral("Контроль звука"))
        .visible
        = false;
    ControlDesign& sound = b.add(ControlKind::Custom, kWavMMC, -1, kBoutHistoriFrame, {7680, 7920, 1620, 330});
    sound.visible = false;
    sound.make = makeSoundControl;
    b.add(ControlKind::Button, kEndButton, -1, kBoutHistoriFrame, {9480, 7680, 1815, 495},
          QStringLiteral("Закончить сбор"));
}

TwipRect boardCellRect(int i)
{
    // Cells up to kBoardCells form the grid, in rows counted from kFirstCell: with five columns,
    // place 6 sits at column 1, row 1, which is 1440, 1800. Later cells form one spare column at x
    // 5520, the first at y 1320 and each next one 960 lower.
    if (i <= kBoardCells) {
        const int place = i - kFirstCell;
        return {480 + kCellPitch * (place % kBoardColumns), 840 + kCellPitch * (place / kBoardColumns), kCellTwips,
                kCellTwips};
    }
    return {5520, 1320 + kCellPitch * (i - kBoardCells - 1), kCellTwips, kCellTwips};
}

void addBoardSide(DesignBuilder& b)
{
    b.add(ControlKind::Frame, kLeftFrame, -1, kFrZernitHistoty, {120, 360, 6855, 7815});
    b.add(ControlKind::Label, kLbZernitaHead, -1, kLeftFrame, {480, 240, 4815, 495},
          game::phrases::cupStageHelp().shown);
    // Every cell, grid and spare alike, gets an image control, including cells that a smaller size
    // later hides.
    for (int i = kFirstCell; i <= kLastCell; ++i)
        b.addImage(kComicImageParty, i, kLeftFrame, boardCellRect(i), false);
    b.add(ControlKind::Frame, kPrimerImageFrame, -1, kLeftFrame, {480, 5760, 2655, 1935},
          QStringLiteral("Собираемое изображение."));
    b.addImage(kPrimerPicture, -1, kPrimerImageFrame, {120, 240, 1575, 1575}, true);
    b.add(ControlKind::Button, kResetButton, -1, kLeftFrame, {4560, 6120, 1935, 615},
          QStringLiteral("Прекратить сбор и вернуться назад"));
    b.add(ControlKind::Button, kAutoButton, -1, kLeftFrame, {4560, 6960, 1935, 615},
          QStringLiteral("Посмотреть в собранном виде"));
}

void addCupSide(DesignBuilder& b)
{
    b.add(ControlKind::Frame, kRightFrame, -1, kFrZernitHistoty, {6960, 360, 4455, 7815});
    b.add(ControlKind::Label, kKubokLable, -1, kRightFrame, {120, 120, 3735, 255},
          QStringLiteral("Кубок, который нужно построить."));
    b.addImage(kPictureBaute, kFinishedCup, kRightFrame, {1800, 480, 2415, 1875}, true).picture
        = QStringLiteral(":/builtin/cup.jpg");
    b.add(ControlKind::Label, kHelpTextLabel1, -1, kRightFrame, {120, 2520, 4095, 1695},
          QStringLiteral("Собрав все картинки, Вы должны получить Кубок, который изображен выше. По мере "
                         "продвижения, этот кубок будет вырисовываться в нижней части экрана. Приступить к "
                         "составлению истории можно только после того, как кубок будет нарисован полностью. "));
    b.add(ControlKind::Label, kGoodLookLabel, -1, kRightFrame, {840, 3720, 2655, 375},
          QStringLiteral("Вперед, желаем удачи!"));
    b.add(ControlKind::Label, kLableKybokSite, -1, kRightFrame, {120, 4320, 3855, 255},
          QStringLiteral("Листок, на котором изображается кубок."));
    b.addImage(kPictureBaute, kCupSheet, kRightFrame, {120, 4680, 4110, 3075}, false).picture
        = QStringLiteral(":/builtin/sheet.jpg");
}

// The boxes were measured for a smaller font than the game's.
constexpr qreal kWindowPointSize = 8;
constexpr qreal kSmallestPointSize = 6;

// Sets the label's text smaller until it fits the given height.
void fitText(QLabel* label, int height)
{
    QFont font = label->font();
    const auto fits = [&] {
        // The room has the label's width and no height limit, so the measured height is that of
        // the word-wrapped text.
        const QRect room(0, 0, label->width(), QWIDGETSIZE_MAX);
        return QFontMetrics(font).boundingRect(room, Qt::TextWordWrap, label->text()).height() <= height;
    };
    // Shrinks in half-point steps from the label's font and stops at 6 points even if the text
    // still overflows.
    while (!fits() && font.pointSizeF() > kSmallestPointSize)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
}

}  // namespace

void finishLook(Form& form)
{
    QFont font = form.window()->font();
    // Set before the fitting below, so that labels without a font of their own start measuring
    // from 8 points.
    font.setPointSizeF(kWindowPointSize);
    form.window()->setFont(font);

    // The frames let the window's background shine through, but the story
    // pictures of the song stage must not show through the cup stage.
    form.frame(kFrZernitHistoty)
        ->setStyleSheet(QStringLiteral("#%1 { background-color: rgb(255, 253, 240); }").arg(kFrZernitHistoty));

    for (const QString& name : {kLbZernitaHead, kKubokLable, kLableKybokSite, kGoodLookLabel, kLbHelp})
        fitText(form.label(name), form.label(name)->height());
    // The good-luck wish lies over the lower part of the help text's box.
    QLabel* help = form.label(kHelpTextLabel1);
    // The help text's room ends where the good-luck label begins: 3720 − 2520 = 1200 twips of its
    // designed 1695.
    fitText(help, form.label(kGoodLookLabel)->y() - help->y());
}

FormDesign design(const std::function<QWidget*(QWidget*)>& makeSoundControl)
{
    FormDesign d;
    d.caption = QStringLiteral("Полоучите песенку");
    d.clientWidth = 11880;
    d.clientHeight = 8595;
    d.background = QStringLiteral(":/builtin/background.jpg");

    DesignBuilder b(d);
    addSongStage(b, makeSoundControl);
    // Added after the song stage, with the same origin and width and a greater height, so it lies
    // above the song stage and covers it.
    b.add(ControlKind::Frame, kFrZernitHistoty, -1, {}, {kStageLeft, kStageTop, kStageWidth, 8415});
    addBoardSide(b);
    addCupSide(b);
    return d;
}

}  // namespace commics
