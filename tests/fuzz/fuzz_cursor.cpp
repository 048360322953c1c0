// Feeds arbitrary bytes to the cursor reader: it must answer with a picture
// or a reason, within bounded memory, never crash.
#include "files/CursorFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    files::CursorImage cursor;
    files::parseCursor(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &cursor);
    return 0;
}
