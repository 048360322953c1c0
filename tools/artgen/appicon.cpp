/*
 * Builds the program's scalable icon by taking the inner markup and view box out of the hero's SVG
 * document and placing that markup, turned and scaled, on a fixed 256-unit tile of sky and lawn.
 * It can also rasterise any SVG text to a square PNG. innerDrawing serves only drawAppIconSvg.
 * appIconPng works apart from it and takes the finished SVG text.
 */
#include "appicon.h"

#include "contenterror.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace artgen {
namespace {

constexpr double kCanvas = 256;

struct Drawing {
    QByteArray body;
    double left, top, width, height;
};

// The markup inside the document's outer element, with its view box.
Drawing innerDrawing(const QByteArray& document)
{
    // Anchored with ^, so the document must begin with the svg tag itself, with nothing before it.
    // The view box must be four numbers separated by single spaces. Only the first two numbers may
    // be negative.
    static const QRegularExpression open(
        QStringLiteral(R"re(^<svg[^>]*viewBox="([-\d.]+) ([-\d.]+) ([\d.]+) ([\d.]+)"[^>]*>)re"));
    const QString text = QString::fromUtf8(document);
    const QRegularExpressionMatch match = open.match(text);
    const qsizetype close = text.lastIndexOf(QStringLiteral("</svg>"));
    // Also fails when the last closing tag comes before the end of the opening tag.
    if (!match.hasMatch() || close < match.capturedEnd())
        throw ContentError(QStringLiteral("the hero of the icon is not a standalone SVG document"));
    // The body is everything between the opening tag and the last closing tag, so the hero's own
    // defs travel inside the group.
    return {text.mid(match.capturedEnd(), close - match.capturedEnd()).toUtf8(), match.captured(1).toDouble(),
            match.captured(2).toDouble(), match.captured(3).toDouble(), match.captured(4).toDouble()};
}

}  // namespace

QByteArray drawAppIconSvg(const QByteArray& heroDocument)
{
    const Drawing hero = innerDrawing(heroDocument);
    // The crocodile is drawn standing upright; it lies down, turned a
    // quarter, as in the title picture, and fills most of the tile.
    const double scale = 0.8 * kCanvas / qMax(hero.width, hero.height);
    // SVG applies the rightmost step first. The hero's view-box centre is moved to the origin,
    // scaled, turned a quarter clockwise, then set at (128, 136), a little below the tile's
    // centre. For example, a 0 0 36 36 view box gives a scale of 0.8 × 256 / 36 ≈ 5.69, so its
    // long side spans about 205 units.
    const QString place = QStringLiteral("translate(128 136) rotate(90) scale(%1) translate(%2 %3)")
                              .arg(scale)
                              .arg(-(hero.left + hero.width / 2))
                              .arg(-(hero.top + hero.height / 2));
    // A 240-unit rounded square inset by 8 holds the sky gradient. The lawn path repeats the same
    // 44-unit corner arcs, so it stays inside the tile's rounded bottom.
    return QByteArrayLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
               " width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
               "<defs><linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
               "<stop offset=\"0\" stop-color=\"#7cc6f4\"/><stop offset=\"1\" stop-color=\"#e9f7ff\"/>"
               "</linearGradient></defs>\n"
               "<rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"44\" fill=\"url(#sky)\"/>\n"
               "<path d=\"M8 170 C70 150 170 190 248 164 V204 A44 44 0 0 1 204 248 H52 A44 44 0 0 1 8 204 Z\""
               " fill=\"#56b03a\"/>\n"
               "<g transform=\"")
           + place.toUtf8() + "\">" + hero.body + "</g>\n</svg>\n";
}

QByteArray appIconPng(const QByteArray& svg, int side)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        throw ContentError(QStringLiteral("the program's icon is not a valid SVG document"));
    // Filled transparent so the pixels outside the rounded tile stay clear in the PNG.
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Stretches the document's view box to the whole side × side square.
    renderer.render(&painter, QRectF(0, 0, side, side));
    // Ends painting before the image is encoded, so the saved pixels are complete.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

}  // namespace artgen
