// What the package gives a school: the «Зернита» session a display manager
// offers, which starts the installed game in classroom mode, and the example
// settings file, which, copied to /etc/xdg/zernita/, locks classroom mode and
// full screen against a pupil's own file.
#include "package/UnpackedPackage.h"
#include "support/Devices.h"
#include "toolkit/settings/Settings.h"

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

namespace settings = toolkit::settings;

class PackageSessionTest : public QObject {
    Q_OBJECT
private slots:
    void sessionStartsTheInstalledGameInClassroomMode();
    void exampleLocksClassroomAndFullScreen();
};

void PackageSessionTest::sessionStartsTheInstalledGameInClassroomMode()
{
    const UnpackedPackage package;
    REQUIRE_DEVICE(package.isBuilt(), package.problem());
    QVERIFY2(package.isReady(), qPrintable(package.problem()));
    const QString entry = package.file(QStringLiteral("usr/share/xsessions/zernita.desktop"));
    QFile file(entry);
    QVERIFY2(file.open(QIODevice::ReadOnly), "the package has no session entry");
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("Name=Зернита")));
    QVERIFY(lines.contains(QStringLiteral("Type=Application")));
    // The launcher by its installed path: a display manager's PATH may not
    // hold /usr/games.
    QVERIFY2(lines.contains(QStringLiteral("Exec=/usr/games/zernita --kiosk")), qPrintable(lines.join('\n')));
    QVERIFY(lines.contains(QStringLiteral("TryExec=/usr/games/zernita")));
    QVERIFY(QFileInfo(package.file(QStringLiteral("usr/games/zernita"))).isExecutable());

    REQUIRE_DEVICE(!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty(),
                   "desktop-file-validate is missing; scripts/setup.sh installs desktop-file-utils");
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    QVERIFY(validate.waitForFinished(30000));
    QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput() + validate.readAllStandardError());
}

void PackageSessionTest::exampleLocksClassroomAndFullScreen()
{
    const UnpackedPackage package;
    REQUIRE_DEVICE(package.isBuilt(), package.problem());
    QVERIFY2(package.isReady(), qPrintable(package.problem()));
    const QString example = package.file(QStringLiteral("usr/share/doc/zernita/examples/zernita.conf"));
    QVERIFY2(QFile::exists(example), "the package has no example settings file");

    // Copied where a school puts it, under a pupil's file that says otherwise.
    QTemporaryDir school, pupil;
    QVERIFY(QDir(school.path()).mkpath(QStringLiteral("zernita")));
    QVERIFY(QFile::copy(example, school.filePath(QStringLiteral("zernita/zernita.conf"))));
    QVERIFY(QDir(pupil.path()).mkpath(QStringLiteral("zernita")));
    QFile own(pupil.filePath(QStringLiteral("zernita/zernita.conf")));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("[General]\nkiosk=false\nfullScreen=false\nvoice=false\n");
    own.close();
    qputenv("XDG_CONFIG_DIRS", school.path().toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, pupil.path());

    QVERIFY(settings::isLocked(settings::kKiosk));
    QVERIFY(settings::flag(settings::kKiosk, false));
    QVERIFY(settings::isLocked(settings::kFullScreen));
    QVERIFY(settings::flag(settings::kFullScreen, false));
    // The voice it leaves to the pupil.
    QVERIFY(!settings::isLocked(settings::kVoice));
    QVERIFY(!settings::flag(settings::kVoice, true));
}

QTEST_GUILESS_MAIN(PackageSessionTest)
#include "test_package_session.moc"
