// Feeds arbitrary bytes to the picture reader's checks and, past them, to
// Qt's decoders, as a replaced file of the asset tree would.
#include "files/Picture.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

// The JPEG decoder is a plugin, found through the application.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QImage image;
    files::decodePicture(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &image);
    return 0;
}
