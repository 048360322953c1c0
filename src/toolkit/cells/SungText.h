#pragma once

#include <QString>

class QColor;
class QPainter;
class QRect;

namespace toolkit {

// How far a sing-along has come through a line of text: the first `sung`
// characters in the strong colour, and under the syllable being sung
// (markBegin … markEnd) a mark grown over markShare of it.
struct SungText {
    int sung = 0;
    int markBegin = 0;
    int markEnd = 0;      // markBegin == markEnd: no mark
    qreal markShare = 0;  // 0 … 1

    bool isEmpty() const { return sung == 0 && markBegin == markEnd; }
    friend bool operator==(const SungText&, const SungText&) = default;
};

// Text wrapped at word boundaries inside rect, left-aligned and centred
// vertically, in the colour `normal` and with the sung part over it. The
// colours alone change as the song goes on, so the words never move.
void paintSungText(QPainter& painter, const QRect& rect, const QString& text, const SungText& sung,
                   const QColor& normal);

}  // namespace toolkit
