#pragma once

#include <QDialog>

namespace menu {

// What the program is, its version, and whose work it is built on: the
// picture set and the Qt libraries, each with its licence. The picture set's
// licence text itself scrolls in a box of its own.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
};

// How to play with keys and single clicks, for those who cannot drag.
QString keysHelp();

// The text of the picture set's licence, carried inside the program.
QString pictureSetLicence();

}  // namespace menu
