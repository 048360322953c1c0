#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// Copies the files of folder `from` matching `filters` (all files when empty),
// with their subfolders, into folder `to`, so that a test can break one file
// of its own copy of the asset tree and leave the built one alone.
inline void copyTree(const QString& from, const QString& to, const QStringList& filters = {})
{
    QDirIterator it(from, filters, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
    }
}

// The named folders of the asset tree in `fromRoot`, copied below `toRoot`.
inline void copyAssetFolders(const QString& fromRoot, const QString& toRoot, const QStringList& folders,
                             const QStringList& filters = {})
{
    for (const QString& folder : folders)
        copyTree(fromRoot + QLatin1Char('/') + folder, toRoot + QLatin1Char('/') + folder, filters);
}
