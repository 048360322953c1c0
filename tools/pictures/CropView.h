#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

// The photo with the 5 : 7 part that becomes the picture. The part is moved
// by dragging it or with the arrow keys, and resized by dragging its corner,
// with the wheel or with + and −; it always stays 5 : 7 and inside the photo.
class CropView : public QWidget {
    Q_OBJECT
public:
    explicit CropView(QWidget* parent = nullptr);

    void setPhoto(const QImage& photo);
    QRect crop() const { return crop_; }
    void setCrop(QRect crop);

    QSize sizeHint() const override { return {420, 420}; }

signals:
    void cropChanged(QRect crop);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Grip { None, Move, Corner };

    Grip gripAt(QPointF widgetPoint) const;
    void rescale();
    // Photo points to widget points and back.
    QRectF onScreen(QRect crop) const;
    QPointF toPhoto(QPointF widgetPoint) const;
    void resizeTo(int height);
    // One step of the keys: a hundredth of the photo, ten with Shift.
    int step(Qt::KeyboardModifiers modifiers) const;

    QImage photo_;
    QImage shown_;  // the photo scaled to the widget, for quick painting
    double scale_ = 1;
    QPointF offset_;
    QRect crop_;
    Grip grip_ = Grip::None;
    QPointF grabbedAt_;
    QRect grabbedCrop_;
};
