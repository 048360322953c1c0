#include "task/CommicsState.h"

#include "toolkit/Failure.h"

void failIndex(const char* array, int index, int first, int last)
{
    toolkit::fail(QStringLiteral("Окно Commics: индекс %1 вне границ массива %2 (%3 … %4).")
                      .arg(index)
                      .arg(QLatin1String(array))
                      .arg(first)
                      .arg(last));
}
