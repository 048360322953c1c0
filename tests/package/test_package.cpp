// The Debian package as a user gets it: unpacked into a root of its own and
// started through its launcher link on a private X server. What the choice
// screen shows must come from that root's share/zernita, or from the user's
// own folder where a file lies there too.
#include "e2e/Desktop.h"
#include "e2e/ScreenMap.h"
#include "package/UnpackedPackage.h"
#include "support/Devices.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QtTest>

namespace {

using screen::kFirstChoice;
using screen::kPuzzleButton;
using screen::kSecondChoice;

const QString kDogPicture = QStringLiteral("imagin/animal/dog2/0.jpg");
const QString kFlowerPicture = QStringLiteral("imagin/pflantz/zwet/0.jpg");
constexpr QRgb kInstalledColour = qRgb(230, 0, 200);
constexpr QRgb kUserColour = qRgb(0, 200, 230);

// A picture of one colour in place of the file, of the same size.
bool paintOver(const QString& file, const QString& original, QRgb colour)
{
    QImage picture(QImage(original).size(), QImage::Format_RGB32);
    if (picture.isNull() || !QDir().mkpath(QFileInfo(file).path()))
        return false;
    picture.fill(colour);
    return picture.save(file, "JPEG", 100);
}

// The middle of a choice cell shows the colour, give or take the JPEG's noise.
std::function<bool(const QImage&)> isAll(QRgb colour)
{
    return [colour](const QImage& area) {
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                if (screen::channelDifference(area.pixel(x, y), colour) > 24)
                    return false;
            }
        }
        return true;
    };
}

QRect around(QPoint centre)
{
    return QRect(centre - QPoint(20, 20), QSize(40, 40));
}

}  // namespace

class PackageTest : public QObject {
    Q_OBJECT
private slots:
    void choiceScreenShowsTheUnpackedTreeAndTheUsersOwnPicture();
};

void PackageTest::choiceScreenShowsTheUnpackedTreeAndTheUsersOwnPicture()
{
    const UnpackedPackage package;
    REQUIRE_DEVICE(package.isBuilt(), package.problem());
    QVERIFY2(package.isReady(), qPrintable(package.problem()));

    const QString installed = package.file(QStringLiteral("usr/share/zernita/"));
    QTemporaryDir dataHome;
    const QString user = dataHome.filePath(QStringLiteral("zernita/"));
    QVERIFY(paintOver(installed + kDogPicture, installed + kDogPicture, kInstalledColour));
    QVERIFY(paintOver(installed + kFlowerPicture, installed + kFlowerPicture, kInstalledColour));
    QVERIFY(paintOver(user + kFlowerPicture, installed + kFlowerPicture, kUserColour));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));

    Desktop desktop;
    QVERIFY(desktop.isReady());
    QVERIFY(desktop.launch(package.game()));
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"), 30000);
    QVERIFY2(menu, desktop.describe().constData());
    // The window carries the program's icon and the class its menu entry
    // names, so that docks and task bars show the one with the other.
    const QByteArray properties = desktop.run(
        QStringLiteral("xprop"),
        {QStringLiteral("-id"), QString::number(menu), QStringLiteral("WM_CLASS"), QStringLiteral("_NET_WM_ICON")});
    QVERIFY2(properties.contains("WM_CLASS(STRING) = \"zernita\""), properties.constData());
    QVERIFY2(properties.contains("Icon (64 x 64)"), properties.left(300).constData());
    const QRect menuArea = desktop.geometry(menu);
    QVERIFY(desktop.click(menuArea.topLeft() + kPuzzleButton));
    const quint64 choice = desktop.waitForWindow(QStringLiteral("Выбери картинку"), 20000);
    QVERIFY2(choice, desktop.describe().constData());

    const QPoint origin = desktop.geometry(choice).topLeft();
    QVERIFY2(!desktop.waitForScreen(around(origin + kFirstChoice), isAll(kInstalledColour), 20000).isNull(),
             "the choice screen does not show the picture of the unpacked tree");
    QVERIFY2(!desktop.waitForScreen(around(origin + kSecondChoice), isAll(kUserColour), 20000).isNull(),
             "the choice screen does not show the user's own picture");
}

QTEST_GUILESS_MAIN(PackageTest)
#include "test_package.moc"
