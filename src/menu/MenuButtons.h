#pragma once

#include <QString>

#include <array>

// The four picture buttons of the title window and the rule that lights them.
// Which button is lit is kept nowhere but on the screen: every mouse move
// sets all four pictures again, so the rule needs no memory of the last move.
namespace menu {

constexpr int kButtonCount = 4;

// Where a mouse move happened: over button 0 … 3, or over the window outside them.
constexpr int kBackground = -1;

enum class Look { Normal, Highlighted };

struct ButtonLook {
    int button;
    Look look;

    bool operator==(const ButtonLook&) const = default;
};

// The pictures a mouse move over place sets, in the order they are set.
const std::array<ButtonLook, kButtonCount>& looksAfterMoveOver(int place);

// The asset tree's relative path of a button's picture.
QString picturePath(int button, Look look);

}  // namespace menu
