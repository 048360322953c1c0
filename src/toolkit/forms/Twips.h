#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>

#include <cmath>

namespace toolkit {

// Designs are measured in twips; 15 of them make a device-independent pixel
// of the design's own size. A window shown larger than designed (full screen)
// multiplies that pixel by its scale; Qt scales device-independent pixels for
// high-DPI screens on top of it by itself.
constexpr int kTwipsPerPixel = 15;

inline int px(int twips, double scale = 1.0)
{
    return int(std::lround(twips * scale / kTwipsPerPixel));
}

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    // Edges are scaled rather than sizes, so that cells which touch in the
    // design still touch at any scale.
    QRect pixels(double scale = 1.0) const
    {
        const int x = px(left, scale);
        const int y = px(top, scale);
        return QRect(x, y, px(left + width, scale) - x, px(top + height, scale) - y);
    }
};

inline QSize pixelSize(int widthTwips, int heightTwips)
{
    return QSize(px(widthTwips), px(heightTwips));
}

// A design shown in a larger area: scaled uniformly as far as the area allows
// and centred in it.
struct StageFit {
    double scale = 1.0;
    QRect stage;  // where the design lies in the area

    QPointF toDesign(QPointF areaPoint) const { return (areaPoint - stage.topLeft()) / scale; }
};

inline StageFit fitDesign(QSize design, QSize area)
{
    if (design.isEmpty() || area.isEmpty())
        return {1.0, QRect(QPoint(), design)};
    const double scale = std::min(double(area.width()) / design.width(), double(area.height()) / design.height());
    const QSize size(int(std::lround(design.width() * scale)), int(std::lround(design.height() * scale)));
    return {scale, QRect(QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size)};
}

}  // namespace toolkit
