/*
 * Draws a puzzle size as a pixmap: a blue board of the puzzle's proportions, set inside a margin
 * of 15% of the width and ruled into columns and rows. The size in play is drawn on gold in a dark
 * red frame, every other size on white. sizePicture draws it at the given pixels and at double,
 * and pairs both into one Artwork.
 */
#include "toolkit/look/SizePicture.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>

#include <algorithm>

namespace toolkit {
namespace {

QPixmap draw(const game::LadderStep& step, QSizeF boardShape, QSize pixels, bool present)
{
    QPixmap picture(pixels);
    picture.fill(present ? QColor(255, 204, 51) : QColor(255, 255, 255));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal margin = pixels.width() * 0.15;
    // For 100×100 pixels the margin is 15, which leaves a 70×70 room; a 4:3 board then fits as
    // 70×52.5 and is centred.
    QRectF board(QPointF(), boardShape.scaled(QSizeF(pixels) - QSizeF(2 * margin, 2 * margin), Qt::KeepAspectRatio));
    board.moveCenter(QRectF(QPointF(), QSizeF(pixels)).center());
    painter.fillRect(board, QColor(110, 170, 240));
    QPen line(QColor(30, 40, 70));
    // Lines are 1/24 of the width but never under 1 px, so the double form also has double-width
    // lines.
    line.setWidthF(std::max(1.0, pixels.width() / 24.0));
    painter.setPen(line);
    for (int c = 0; c <= step.columns; ++c) {
        const qreal x = board.left() + board.width() * c / step.columns;
        painter.drawLine(QPointF(x, board.top()), QPointF(x, board.bottom()));
    }
    for (int r = 0; r <= step.rows; ++r) {
        const qreal y = board.top() + board.height() * r / step.rows;
        painter.drawLine(QPointF(board.left(), y), QPointF(board.right(), y));
    }
    if (present) {
        QPen frame(QColor(160, 30, 30));
        frame.setWidthF(pixels.width() / 10.0);
        painter.setPen(frame);
        const qreal half = frame.widthF() / 2;
        // The frame is inset by half the pen's width so that the whole stroke, which is centred on
        // the rectangle's edge, stays inside the pixmap.
        painter.drawRect(QRectF(QPointF(), QSizeF(pixels)).adjusted(half, half, -half, -half));
    }
    return picture;
}

}  // namespace

QString sizeName(const game::LadderStep& step)
{
    // The name's bytes are read as UTF-8 using their explicit length.
    return QString::fromUtf8(step.name.data(), qsizetype(step.name.size()));
}

Artwork sizePicture(const game::LadderStep& step, QSizeF boardShape, QSize pixels, bool present)
{
    return Artwork::withTwice(draw(step, boardShape, pixels, present), draw(step, boardShape, pixels * 2, present));
}

}  // namespace toolkit
