#pragma once

#include "OwnSlots.h"

#include <QWidget>

class CropView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;

// The companion program's window: the eight pictures of the choice screen,
// and for one of them the editor that turns a photo into the picture.
class PicturesWindow : public QWidget {
    Q_OBJECT
public:
    explicit PicturesWindow(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildChoicePage();
    QWidget* buildEditorPage();
    void showSlots();
    void choosePhoto(int slot);
    void resetSlot(int slot);
    void updateDraft();
    void announceDraft();
    void updateCaptionNote();
    void saveDraft();
    void closeEditor();
    void tell(const QString& problem);

    QStackedWidget* pages_;
    struct SlotTile {
        QGroupBox* frame;
        QLabel* picture;
        QLabel* mark;
        QPushButton* reset;
    };
    QList<SlotTile> tiles_;

    int slot_ = 0;
    QImage photo_;
    ownpictures::Draft draft_;
    CropView* crop_;
    QLabel* pieces_;
    QLabel* thumbnail_;
    QLabel* findings_;
    QLineEdit* caption_;
    QLabel* captionNote_;
    QGroupBox* editorFrame_;
    QPushButton* save_;
    QTimer* recut_;
};
