#include "task/CommicsState.h"

#include "files/Failure.h"

void failIndex(const char* array, int index, int first, int last)
{
    files::fail(QStringLiteral("Окно Commics: индекс %1 вне границ массива %2 (%3 … %4).")
                    .arg(index)
                    .arg(QLatin1String(array))
                    .arg(first)
                    .arg(last));
}

std::int16_t CommicsState::CellPieces(int i) const
{
    constexpr int first = 0;
    constexpr int last = 30;
    if (i < first || i > last)
        failIndex("CellPieces", i, first, last);
    // A smaller grid has fewer cells: the rest hold no piece.
    return i >= commics::kFirstCell && i <= commics::kLastCell && cup.contains(commics::boardIndex(i))
               ? cup.piece(commics::boardIndex(i))
               : 0;
}
