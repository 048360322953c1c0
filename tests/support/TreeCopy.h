#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

namespace tree_copy_detail {

inline bool failed(const QString& why)
{
    QTest::qFail(qPrintable(why), __FILE__, __LINE__);
    return false;
}

}  // namespace tree_copy_detail

// Copies the files of folder `from` matching `filters` (all files when empty),
// with their subfolders, into folder `to`, so that a test can break one file
// of its own copy of the asset tree and leave the built one alone. A folder
// that cannot be made or a file that cannot be copied fails the test, naming
// it: a test of a half-copied tree would see a fault of its own making.
inline bool copyTree(const QString& from, const QString& to, const QStringList& filters = {})
{
    using tree_copy_detail::failed;
    if (!QFileInfo(from).isDir())
        return failed(QStringLiteral("no folder %1 to copy").arg(from));
    if (!QDir().mkpath(to))
        return failed(QStringLiteral("cannot make the folder %1").arg(to));
    QDirIterator it(from, filters, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        const QString folder = QFileInfo(target).path();
        if (!QDir().mkpath(folder))
            return failed(QStringLiteral("cannot make the folder %1").arg(folder));
        if (!QFile::copy(source, target))
            return failed(QStringLiteral("cannot copy %1 to %2").arg(source, target));
    }
    return true;
}

// The named folders of the asset tree in `fromRoot`, copied below `toRoot`.
inline bool copyAssetFolders(const QString& fromRoot, const QString& toRoot, const QStringList& folders,
                             const QStringList& filters = {})
{
    for (const QString& folder : folders) {
        if (!copyTree(fromRoot + QLatin1Char('/') + folder, toRoot + QLatin1Char('/') + folder, filters))
            return false;
    }
    return true;
}
