#pragma once

#include <QString>
#include <QWidget>

namespace toolkit {

// What a screen reader speaks at once, wherever the focus is: a piece picked
// up, set down or refused, the board dealt anew.
//
// Qt 6.4 sends a changed name or description to the accessibility bus as a
// reference to the object rather than the new text, and Orca drops it
// unspoken; a notification that appears, though, Orca reads whole. So each
// window keeps one small notification that is hidden and shown again with
// every line. It paints nothing and takes no input.
class Announcer : public QWidget {
    Q_OBJECT
public:
    // Speaks text through the announcer of widget's window, made on first use.
    static void say(QWidget* widget, const QString& text);
    // The announcer of widget's window, made on first use.
    static Announcer* of(QWidget* widget);

    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    explicit Announcer(QWidget* window);

    QString text_;
};

}  // namespace toolkit
