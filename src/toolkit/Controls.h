#pragma once

#include <QCursor>
#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

namespace toolkit {

class DragArray;

// A member of a control array that the player points at, presses and drags:
// picture cells and text boxes. It reports its mouse events with its index and
// takes part in drags once a DragArray has set it up.
class Cell : public QFrame {
    Q_OBJECT
public:
    Cell(int index, QWidget* parent);

    int index() const { return index_; }

    // The cursor picture to show once the pointer kind becomes custom.
    void setMouseIcon(const QCursor& icon) { mouseIcon_ = icon; }
    void setMousePointerCustom() { setCursor(mouseIcon_); }
    bool hasCustomPointer() const { return testAttribute(Qt::WA_SetCursor); }

    DragArray* dragArray() const;
    void setDragArray(DragArray* array);

    // A drag begun from the press swallows the release: no click follows.
    void forgetPress() { pressed_ = false; }

signals:
    void mouseDown(int index, Qt::MouseButton button);
    void mouseMoved(int index);
    void clicked(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int index_;
    bool pressed_ = false;
    QCursor mouseIcon_;
    QPointer<DragArray> dragArray_;
};

// An image cell: shows a picture scaled to the cell (stretch on) or at its own
// size (stretch off), inside an optional single-line border. The cell is empty
// when it has no picture.
class ImageCell : public Cell {
    Q_OBJECT
public:
    ImageCell(int index, QWidget* parent);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }
    void clear() { setPicture(QPixmap()); }
    bool isEmpty() const { return picture_.isNull(); }

    void setStretch(bool stretch);
    bool stretch() const { return stretch_; }
    void setBorder(bool border);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    bool stretch_ = false;
};

// A text box holding one line of text, wrapped to its width. The player moves
// its text by dragging; typing is not offered, so a line can never be lost.
class TextBox : public Cell {
    Q_OBJECT
public:
    TextBox(int index, QWidget* parent);

    void setText(const QString& text);
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

// A push button whose caption wraps onto several lines, as the windows'
// narrow buttons need.
class Button : public QPushButton {
    Q_OBJECT
public:
    Button(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace toolkit
