#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace files {

// Reads a picture file. On success returns an empty string and fills image;
// otherwise returns what is wrong with the file, in Russian, for the player.
QString readPicture(const QString& path, QImage* image);

// The same for a file's content already read.
QString decodePicture(QByteArray bytes, QImage* image);

// The picture at path; the empty path gives the empty picture. A file that
// cannot be read ends the program with a message naming the file.
QPixmap loadPicture(const QString& path);

}  // namespace files
