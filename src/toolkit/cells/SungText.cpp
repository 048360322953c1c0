/*
 * Draws a wrapped, vertically centred line of song text in one colour with its first characters
 * recoloured. Optionally it adds a growing bar under one syllable. The text is laid out afresh on
 * each call and drawn in a single pass with a format range.
 */
#include "toolkit/cells/SungText.h"

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QTextLayout>

namespace toolkit {
namespace {

// Strong enough for a child to tell the sung words at a glance, in the warm
// colours of the game's frames and the golden cup.
const QColor kSungColour(196, 52, 16);
const QColor kMarkColour(240, 160, 0);
constexpr qreal kMarkThickness = 3;

qreal layOut(QTextLayout& layout, qreal width)
{
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    // Line heights are summed so that the caller can centre the whole block.
    qreal height = 0;
    layout.beginLayout();
    // createLine returns an invalid line once all the text is placed.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// A rounded bar just under the syllable's letters, grown from its left.
void paintMark(QPainter& painter, const QTextLayout& layout, const QPointF& origin, const QString& text,
               const SungText& sung)
{
    int end = sung.markEnd;
    // With markBegin 4, markEnd 9 and a space at 8, end becomes 8.
    while (end > sung.markBegin && text.at(end - 1).isSpace())
        --end;  // the blank after a word is not sung
    const QTextLine line = layout.lineForTextPosition(sung.markBegin);
    // A syllable made only of blanks gets no mark.
    if (!line.isValid() || end <= sung.markBegin)
        return;
    const qreal left = line.cursorToX(sung.markBegin);
    // Clipped to the line holding markBegin, so a syllable split by wrapping is marked only on its
    // first line.
    const qreal right = line.cursorToX(std::min(end, line.textStart() + line.textLength()));
    // Halfway into the descent, below the baseline.
    const qreal y = origin.y() + line.y() + line.ascent() + line.descent() / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kMarkColour, kMarkThickness, Qt::SolidLine, Qt::RoundCap));
    // At markShare 0.5 the bar spans half the syllable's width.
    painter.drawLine(QPointF(origin.x() + left, y), QPointF(origin.x() + left + (right - left) * sung.markShare, y));
    painter.restore();
}

}  // namespace

void paintSungText(QPainter& painter, const QRect& rect, const QString& text, const SungText& sung,
                   const QColor& normal)
{
    QTextLayout layout(text, painter.font(), painter.device());
    const qreal height = layOut(layout, rect.width());
    // Text taller than rect gives a negative offset; the clip below cuts both ends.
    const QPointF origin(rect.left(), rect.top() + (rect.height() - height) / 2);
    QList<QTextLayout::FormatRange> formats;
    if (sung.sung > 0) {
        QTextCharFormat strong;
        strong.setForeground(kSungColour);
        // sung is clamped to the text length.
        formats.append({0, std::min(sung.sung, int(text.size())), strong});
    }
    painter.save();
    painter.setClipRect(rect);
    painter.setPen(normal);
    layout.draw(&painter, origin, formats);
    // A mark reaching past the text is skipped, keeping text.at in range.
    if (sung.markEnd > sung.markBegin && sung.markEnd <= text.size())
        paintMark(painter, layout, origin, text, sung);
    painter.restore();
}

}  // namespace toolkit
