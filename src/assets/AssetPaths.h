#pragma once

#include <QString>
#include <QStringList>

// The windows form asset paths from the executable's folder, with relative
// paths written the way the tree was designed, with backslashes
// ("\imagin\animal\dog2\"), mapped onto this system's separator here,
// keeping their letter case. Where a file really lies is decided file by file
// when it is read (locate): a user's own copy first, then the tree beside the
// executable (the build folder, a portable copy), then the installed tree.
namespace assets {

// The folder of the running executable, links resolved, no trailing separator.
QString appPath();

// The user's own folder: a file here replaces the installed one of the same
// relative name. Named after the program's Latin name, never after the
// Cyrillic application name, so the folder is easy to find and to type.
QString userFolder();

// The folders searched for a file of the tree, in order: the user's folder
// when it exists, appPath itself, and appPath/../../share/zernita when it
// exists (the installed layout, relative so that a moved prefix still works).
QStringList searchFolders(const QString& appPath, const QString& userFolder);

// The first of folders that holds the relative file; when none does, the
// path in the first folder, so that the report of the missing file names the
// place that was tried first.
QString locate(const QStringList& folders, const QString& relative);

// The file that an asset path formed from appPath() stands for, searched for
// in searchFolders(appPath(), userFolder()). Any other path is returned as it
// is: a copy of the tree elsewhere is read from where it lies.
QString locate(const QString& path);

// The double-size sibling of a picture file, in Qt's naming: "0.jpg" gives
// "0@2x.jpg" in the same folder. Empty for a name without a suffix.
QString twiceName(const QString& file);

// The double-size sibling of the file that won a look-up, where it lies in
// that same folder; empty otherwise. A user's own "0.jpg" is never paired with
// the installed tree's "0@2x.jpg", which shows another picture.
QString twiceSibling(const QString& locatedFile);

// appPath followed by the relative path, with every backslash turned into the
// platform's separator.
QString path(const QString& appPath, const QString& relative);

// Decimal digits of n, with no sign, blank or leading zero.
QString numberText(int n);

// Piece n of a picture folder; 0 names the whole picture.
QString pieceFileName(int n);

// Cup stage k of the task window: the number text written twice (11.jpg … 1010.jpg).
QString cupStageFileName(int k);

}  // namespace assets
