#pragma once

#include "files/CursorFile.h"

#include <QCursor>
#include <QPixmap>
#include <QString>

#include <memory>

class QWidget;

namespace toolkit {

// A picture at the design's size and, where the tree has one beside its
// file, its double-size sibling, read the first time a screen needs it.
class Artwork {
public:
    Artwork() = default;
    // A picture with no double-size form; it is enlarged smoothly.
    Artwork(QPixmap picture);  // NOLINT(google-explicit-constructor): any picture is an artwork

    // The picture at path and its sibling; a file that cannot be read ends the
    // program with a message naming it, as loadPicture does.
    static Artwork load(const QString& path);

    const QPixmap& pixmap() const { return pixmap_; }
    bool isNull() const { return pixmap_.isNull(); }
    QSize size() const { return pixmap_.size(); }
    bool hasTwice() const { return twice_ != nullptr; }

    // What to draw into an area of the screen (in its widget's pixels, at the
    // desktop's pixel ratio): the double-size form where the picture would be
    // enlarged kTwiceFromEnlargement times or more, and it exists and reads. A
    // picture drawn smaller than its own size keeps its small form.
    const QPixmap& forArea(QSizeF area, qreal devicePixelRatio) const;

    // The picture drawn once at a size on the screen, from the form that suits
    // it, for a large picture painted often: the double-size form is read for
    // it and not kept.
    QPixmap render(QSize logicalSize, qreal devicePixelRatio) const;

private:
    struct Twice;
    QPixmap readTwice() const;
    double enlargement(QSizeF area, qreal devicePixelRatio) const;
    QPixmap pixmap_;
    std::shared_ptr<Twice> twice_;
};

// The hand cursor of a cell, made anew for each scale from the design's
// cursor or, where the picture needs to be larger, its double-size form.
class CursorArt {
public:
    CursorArt() = default;
    static CursorArt load(const QString& path);

    bool isNull() const { return small_.image.isNull(); }
    QCursor forWidget(const QWidget* widget) const;

private:
    files::CursorImage small_;
    std::shared_ptr<files::CursorImage> twice_;
};

}  // namespace toolkit
