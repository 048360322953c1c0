#include "assets/AssetPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace assets {

QString appPath()
{
    // applicationFilePath() already follows /proc/self/exe; canonicalPath()
    // resolves a link to the folder itself as well.
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    QString folder = exe.canonicalPath();
    if (folder.isEmpty())
        folder = exe.absolutePath();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return QDir::toNativeSeparators(folder);
}

QString userFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zernita");
}

QString path(const QString& appPath, const QString& relative)
{
    QString tail = relative;
    tail.replace(QLatin1Char('\\'), QDir::separator());
    return appPath + tail;
}

QString numberText(int n)
{
    return QString::number(n);
}

QString pieceFileName(int n)
{
    return numberText(n) + QStringLiteral(".jpg");
}

QString cupStageFileName(int k)
{
    return numberText(k) + numberText(k) + QStringLiteral(".jpg");
}

}  // namespace assets
