#pragma once

#include <QRect>
#include <QSize>

#include <cmath>

namespace toolkit {

// Designs are measured in twips; 15 of them make a device-independent pixel.
// Qt scales device-independent pixels for high-DPI screens by itself.
constexpr int kTwipsPerPixel = 15;

constexpr int px(int twips)
{
    return (twips >= 0 ? twips + kTwipsPerPixel / 2 : twips - kTwipsPerPixel / 2) / kTwipsPerPixel;
}

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    QRect pixels() const { return QRect(px(left), px(top), px(width), px(height)); }
};

inline QSize pixelSize(int widthTwips, int heightTwips)
{
    return QSize(px(widthTwips), px(heightTwips));
}

}  // namespace toolkit
