#pragma once

#include "toolkit/forms/Form.h"

namespace toolkit {
class ImageCell;
}

// The title window: four picture buttons that open the song task, open the
// picture puzzle, tell about the program and end it. The button under the
// mouse is lit and shows the hand.
class OneForm : public toolkit::Form {
    Q_OBJECT
public:
    OneForm();

    QString AppPath;

protected:
    toolkit::FormDesign design() const override;
    void wire() override;
    void onLoad() override;

private:
    void wireKeys();
    void Form_MouseMove();
    void i2_MouseMove(int index);
    void i2_Click(int index);

    toolkit::ImageCell* i2(int index) const;
    // Sets all four button pictures as a mouse move over place asks, each
    // read from its file on this very move.
    void showButtonsAfterMoveOver(int place);
    void openInstead(const QString& windowName);

    // The button the keys stand on when the menu opens: the one that opened
    // the window the player comes back from, so that a screen reader's user
    // is where he left.
    int cursorButton_ = 0;
};
