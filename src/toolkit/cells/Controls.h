#pragma once

#include <QCursor>
#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

#include "toolkit/cells/SungText.h"
#include "toolkit/look/Artwork.h"

#include <functional>

class QPainter;

namespace toolkit {

class DragArray;

// A member of a control array that the player points at, presses and drags:
// picture cells and text boxes. It reports its mouse events with its index and
// takes part in drags once a DragArray has set it up.
//
// Where keys walk the cells (CellKeys), the cell with the focus shows a ring
// and the piece in hand is marked; a screen reader hears the cell as a button
// named by its description.
class Cell : public QFrame {
    Q_OBJECT
public:
    Cell(int index, QWidget* parent);

    int index() const { return index_; }
    virtual bool isEmpty() const { return true; }

    // The piece of this cell is in hand: it is marked until it is set down.
    void setHeld(bool held);
    bool isHeld() const { return held_; }

    // What a screen reader says for the cell; asked anew each time.
    void setDescription(std::function<QString()> describe) { describe_ = std::move(describe); }
    QString description() const;
    // Tells a screen reader that the description may have changed.
    void contentChanged();

    // The cursor picture to show once the pointer kind becomes custom; it
    // grows with the window.
    void setMouseIcon(const CursorArt& icon) { mouseIcon_ = icon; }
    void setMousePointerCustom() { setCursor(mouseIcon_.forWidget(this)); }
    bool hasCustomPointer() const { return testAttribute(Qt::WA_SetCursor); }

    DragArray* dragArray() const;
    void setDragArray(DragArray* array);

    // A drag begun from the press swallows the release: no click follows.
    void forgetPress() { pressed_ = false; }

    // A left click or a tap that a drag begun on the press did not turn into a move.
    void reportTap() { emit tapped(index_); }

signals:
    void mouseDown(int index, Qt::MouseButton button);
    void mouseMoved(int index);
    void clicked(int index);
    // A left-button click or a tap, whether or not a drag began on its press.
    void tapped(int index);
    // The screen reader's press action.
    void pressedByReader(int index);

protected:
    // The focus ring and the mark of the piece in hand, over the content.
    void paintCursorMarks(QPainter& painter) const;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // A new size is a new scale of the window: the custom pointer follows.
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class CellAccessible;

    int index_;
    bool pressed_ = false;
    bool held_ = false;
    CursorArt mouseIcon_;
    QPointer<DragArray> dragArray_;
    std::function<QString()> describe_;
};

// An image cell: shows a picture scaled to the cell (stretch on) or at its own
// size times the window's scale (stretch off), inside an optional single-line
// border. The cell is empty when it has no picture. Where the window is shown
// larger, the picture's double-size form is drawn.
class ImageCell : public Cell {
    Q_OBJECT
public:
    ImageCell(int index, QWidget* parent);

    void setPicture(const Artwork& picture);
    const QPixmap& picture() const { return picture_.pixmap(); }
    const Artwork& artwork() const { return picture_; }
    void clear() { setPicture(Artwork()); }
    bool isEmpty() const override { return picture_.isNull(); }

    void setStretch(bool stretch);
    bool stretch() const { return stretch_; }
    void setBorder(bool border);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitBorder();

    Artwork picture_;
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
    // How far the sing-along has come through the text; a new text clears it.
    void setSung(const SungText& sung);
    const SungText& sung() const { return sung_; }
    bool isEmpty() const override { return text_.isEmpty(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    SungText sung_;
};

// A push button whose caption wraps onto several lines, as the windows'
// narrow buttons need. With the focus it shows a ring, and Return presses it
// as Space does.
class Button : public QPushButton {
    Q_OBJECT
public:
    Button(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// The focus shows its ring while the player uses the keys, and not after a
// click or a drag, so that the mouse player sees the game as it always was.
// The mark is the window's own keyboard-focus attribute, which Qt also sets
// when Tab moves the focus.
bool showsFocusRing(const QWidget* widget);
void setKeyboardFocusShown(QWidget* widget, bool shown);

// The two-colour ring of the keyboard focus, drawn just inside rect: dark
// outside, light inside, so that one of them stands out on any picture. Its
// lines are as much thicker as the window is larger.
void paintFocusRing(QPainter& painter, const QRect& rect, double scale);

}  // namespace toolkit
