// Feeds arbitrary bytes to the reader of the menu's unpacked pictures.
#include "files/UnpackedPicture.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QImage image;
    files::unpacked::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &image);
    return 0;
}
