#pragma once

#include "toolkit/forms/Design.h"

#include <QString>

#include <functional>

class QWidget;

namespace toolkit {
class Form;
}

// The controls of the song task window, by the names its code uses.
namespace commics {
inline const QString kBoutHistoriFrame = QStringLiteral("BoutHistoriFrame");
inline const QString kFrZernitHistoty = QStringLiteral("FrZernitHistoty");
inline const QString kLeftFrame = QStringLiteral("LeftFrame");
inline const QString kRightFrame = QStringLiteral("RightFrame");
inline const QString kLbZernitaHead = QStringLiteral("lbZernitaHead");
inline const QString kComicImageParty = QStringLiteral("ComicImageParty");
inline const QString kPrimerImageFrame = QStringLiteral("PrimerImageFrame");
inline const QString kPrimerPicture = QStringLiteral("PrimerPicture");
inline const QString kResetButton = QStringLiteral("ResetButton");
inline const QString kAutoButton = QStringLiteral("AutoButton");
inline const QString kKubokLable = QStringLiteral("KubokLable");
inline const QString kPictureBaute = QStringLiteral("PictureBaute");
inline const QString kHelpTextLabel1 = QStringLiteral("HelpTextLabel1");
inline const QString kGoodLookLabel = QStringLiteral("GoodLookLabel");
inline const QString kLableKybokSite = QStringLiteral("LableKybokSite");
inline const QString kImageFrame = QStringLiteral("ImageFrame");
inline const QString kCommicsImage = QStringLiteral("CommicsImage");
inline const QString kLbImageText = QStringLiteral("lbImageText");
inline const QString kHistoriText = QStringLiteral("HistoriText");
inline const QString kLbHelp = QStringLiteral("lbHelp");
inline const QString kLbSound = QStringLiteral("lbSound");
inline const QString kWavMMC = QStringLiteral("WavMMC");
inline const QString kEndButton = QStringLiteral("EndButton");

// PictureBaute(0) shows the finished cup, PictureBaute(1) the sheet it is drawn on.
constexpr int kFinishedCup = 0;
constexpr int kCupSheet = 1;

// The frame that holds story cell k: the fourth and fifth frames swapped
// their indices long ago, and only the captions follow the screen order.
constexpr int imageFrameIndex(int k)
{
    return k == 3 ? 4 : k == 4 ? 3 : k;
}

// The window's design: both stages, the song stage first so that the cup
// stage lies above it. makeSoundControl builds WavMMC inside its frame.
toolkit::FormDesign design(const std::function<QWidget*(QWidget*)>& makeSoundControl);

// What the design table cannot say, done once the controls exist: the cup
// stage hides the song stage completely, and every text fits its box.
void finishLook(toolkit::Form& form);

}  // namespace commics
