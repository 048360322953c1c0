#pragma once

#include <QString>

// The asset tree lies beside the executable. Relative paths are written the
// way the tree was designed, with backslashes ("\imagin\animal\dog2\"), and
// mapped onto this system's separator here, keeping their letter case.
namespace assets {

// The folder of the running executable, links resolved, no trailing separator.
QString appPath();

// The user's own folder: a file here replaces the installed one of the same
// relative name. Named after the program's Latin name, never after the
// Cyrillic application name, so the folder is easy to find and to type.
QString userFolder();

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
