/*
 * Turns the asset paths that the windows form from the executable's folder into files on disk.
 * appPath() finds that folder, and path() appends a relative path written with backslashes,
 * mapping each one to the system's separator. locate() swaps the executable's folder for the first
 * search folder that holds the file. The search list is built on the first call and kept for the
 * whole run. The remaining helpers derive names: the "@2x" sibling of a picture, and the file
 * names of pieces and cup stages.
 */
#include "assets/AssetPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace assets {
namespace {

bool isFolder(const QString& path)
{
    return QFileInfo(path).isDir();
}

}  // namespace

QString appPath()
{
    // applicationFilePath() already follows /proc/self/exe; canonicalPath()
    // resolves a link to the folder itself as well.
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    // canonicalPath() is empty when the file cannot be resolved, so the unresolved absolute folder
    // is used instead.
    QString folder = exe.canonicalPath();
    if (folder.isEmpty())
        folder = exe.absolutePath();
    // Keeps a lone "/" intact while dropping any trailing separators, e.g. "/opt/z/" becomes
    // "/opt/z". locate() relies on this, because it expects a separator right after the folder.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return QDir::toNativeSeparators(folder);
}

QString userFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zernita");
}

QStringList searchFolders(const QString& appPath, const QString& userFolder)
{
    QStringList folders;
    if (isFolder(userFolder))
        folders << userFolder;
    folders << appPath;
    // cleanPath folds the two ".." steps, e.g. "/usr/local/lib/zernita" gives
    // "/usr/local/share/zernita".
    const QString installed = QDir::cleanPath(appPath + QStringLiteral("/../../share/zernita"));
    if (isFolder(installed))
        folders << QDir::toNativeSeparators(installed);
    return folders;
}

QString locate(const QStringList& folders, const QString& relative)
{
    for (const QString& folder : folders) {
        const QString file = path(folder, relative);
        if (QFileInfo::exists(file))
            return file;
    }
    // With no match, the first folder wins. That is the user's folder when it exists, otherwise
    // appPath.
    return path(folders.value(0), relative);
}

QString locate(const QString& path)
{
    // Looked at once: a user's folder made while the game runs counts from
    // the next start, and the search costs a few file look-ups per read.
    static const QString base = appPath();
    static const QStringList folders = searchFolders(base, userFolder());
    // The separator check stops "/opt/z2/x.jpg" from counting as lying under "/opt/z".
    const bool underBase
        = path.size() > base.size() && path.startsWith(base) && path.at(base.size()) == QDir::separator();
    if (!underBase)
        return path;
    // The tail keeps its leading separator ("/imagin/0.jpg"), which path() appends to each folder
    // unchanged.
    return locate(folders, path.mid(base.size()));
}

QString twiceName(const QString& file)
{
    const qsizetype slash = file.lastIndexOf(QDir::separator());
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // Gives empty when there is no dot, when the last dot lies in a folder name ("/a.b/c"), or
    // when the name starts with a dot (".jpg").
    if (dot <= slash + 1)
        return {};
    return file.left(dot) + QStringLiteral("@2x") + file.mid(dot);
}

QString twiceSibling(const QString& locatedFile)
{
    const QString sibling = twiceName(locatedFile);
    // Only the located file's own folder is looked in; other search folders are never tried.
    return !sibling.isEmpty() && QFileInfo::exists(sibling) ? sibling : QString();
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
    // For k = 10 this gives "1010.jpg".
    return numberText(k) + numberText(k) + QStringLiteral(".jpg");
}

}  // namespace assets
