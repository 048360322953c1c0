#pragma once

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The Debian package that scripts/package.sh left in ZERNITA_PACKAGE_DIR (or
// the one the environment variable ZERNITA_DEB names), unpacked with dpkg-deb
// into a root of its own, under a folder name with a blank and Cyrillic
// letters, as an installation under a moved prefix.
class UnpackedPackage {
public:
    UnpackedPackage() : root_(QDir::tempPath() + QStringLiteral("/корень пакета-XXXXXX"))
    {
        deb_ = qEnvironmentVariable("ZERNITA_DEB");
        if (deb_.isEmpty()) {
            const QFileInfoList found = QDir(QStringLiteral(ZERNITA_PACKAGE_DIR))
                                            .entryInfoList({QStringLiteral("zernita_*.deb")}, QDir::Files, QDir::Time);
            deb_ = found.isEmpty() ? QString() : found.first().filePath();
        }
        if (deb_.isEmpty()) {
            problem_ = QStringLiteral("no package built: run scripts/package.sh first");
            return;
        }
        QProcess unpack;
        unpack.start(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb_, root_.path()});
        if (!unpack.waitForFinished(60000) || unpack.exitCode() != 0)
            problem_ = QStringLiteral("dpkg-deb could not unpack %1: %2")
                           .arg(deb_, QString::fromLocal8Bit(unpack.readAllStandardError()));
    }

    bool isBuilt() const { return !deb_.isEmpty(); }
    bool isReady() const { return problem_.isEmpty(); }
    const QString& problem() const { return problem_; }

    QString file(const QString& relative) const { return root_.filePath(relative); }
    // The launcher link, as the menu entry starts the game.
    QString game() const { return file(QStringLiteral("usr/games/zernita")); }

private:
    QTemporaryDir root_;
    QString deb_;
    QString problem_;
};
