// The yardstick: the least a Qt program must do to show one 600 × 400 picture.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QPixmap picture(600, 400);
    picture.fill(QColor(135, 206, 235));
    QPainter(&picture).drawEllipse(200, 100, 200, 200);
    QLabel label;
    label.setPixmap(picture);
    label.setWindowTitle(QStringLiteral("bare"));
    label.show();
    return QApplication::exec();
}
