#include "menu/MenuButtons.h"

#include "assets/TreeLayout.h"

#include <QtGlobal>

namespace menu {
namespace {

constexpr ButtonLook normal(int button)
{
    return {button, Look::Normal};
}

constexpr ButtonLook lit(int button)
{
    return {button, Look::Highlighted};
}

// The lit button comes first, then the others in the window's own order,
// which for the «О программе» button is not the plain one. The order decides
// which file a damaged tree reports first, so it is kept as it is.
constexpr std::array<ButtonLook, kButtonCount> kOverBackground = {normal(0), normal(1), normal(2), normal(3)};
constexpr std::array<std::array<ButtonLook, kButtonCount>, kButtonCount> kOverButton = {{
    {lit(0), normal(1), normal(2), normal(3)},
    {lit(1), normal(0), normal(2), normal(3)},
    {lit(2), normal(1), normal(0), normal(3)},
    {lit(3), normal(0), normal(1), normal(2)},
}};

// In the tree's idea folder.
struct Pictures {
    QStringView normal;
    QStringView highlighted;
};

constexpr Pictures kPictures[kButtonCount] = {
    {u"z11.jpg", u"z111.jpg"},
    {u"z22.jpg", u"z222.jpg"},
    {u"z33.jpg", u"z333.jpg"},
    {u"z44.jpg", u"z444.jpg"},
};

}  // namespace

const std::array<ButtonLook, kButtonCount>& looksAfterMoveOver(int place)
{
    Q_ASSERT(place == kBackground || (place >= 0 && place < kButtonCount));
    return place == kBackground ? kOverBackground : kOverButton[size_t(place)];
}

QString picturePath(int button, Look look)
{
    Q_ASSERT(button >= 0 && button < kButtonCount);
    const Pictures& pictures = kPictures[button];
    return layout::backslashPath({layout::kIdeaFolder, look == Look::Normal ? pictures.normal : pictures.highlighted});
}

}  // namespace menu
