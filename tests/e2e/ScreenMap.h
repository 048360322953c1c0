#pragma once

// Where things stand in the windows' client areas, in pixels (the design's
// twips divided by 15), and how the end-to-end tests compare what the screen
// shows: one map for every test that plays the real program.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cstdlib>

namespace screen {

inline constexpr QPoint kPuzzleButton(104 + 415 / 2, 283 + 46 / 2);  // the menu's «Собрать картинку»

// pic1(0), «Собака», on the puzzle's choice screen: its frame and its middle;
// pic1(1), «Цветок», stands one frame to the right.
inline constexpr QRect kFirstChoiceFrame(48, 64, 134, 183);
inline constexpr QPoint kFirstChoice(48 + 134 / 2, 64 + 183 / 2);
inline constexpr QPoint kSecondChoice = kFirstChoice + QPoint(184, 0);

// The inside of cell p1(i), within its one-pixel border: 0 … 34 the board,
// five to a row, 35 … 42 the spare places beside it, four to a row.
inline QRect cellInside(int i)
{
    const QPoint frame(16, 16);  // GenFrame
    const QPoint at = i < 35 ? QPoint(312 + 64 * (i % 5), 56 + 64 * (i / 5))
                             : QPoint(24 + 64 * ((i - 35) % 4), 376 + 64 * ((i - 35) / 4));
    return QRect(frame + at + QPoint(1, 1), QSize(63, 63));
}

// The largest difference of the colour channels of two pixels.
inline int channelDifference(QRgb p, QRgb q)
{
    return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
}

// How far two pictures differ: the largest channelDifference of any pixel;
// 256 when their sizes differ.
inline int largestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            worst = std::max(worst, channelDifference(a.pixel(x, y), b.pixel(x, y)));
    return worst;
}

// How many pixels of two pictures of one size differ by more than `by`.
inline int differingPixels(const QImage& a, const QImage& b, int by)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (channelDifference(a.pixel(x, y), b.pixel(x, y)) > by)
                ++count;
    return count;
}

}  // namespace screen
