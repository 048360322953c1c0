/*
 * Checks the window's array indexes and reads board cells of the cup puzzle. An index outside its
 * range ends the program through files::fail.
 */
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
    // Cells 0 and 30 pass the range check but lie off the board, so they read as empty. Cell 1
    // asks the round for board index 0.
    return i >= commics::kFirstCell && i <= commics::kLastCell ? cup.piece(commics::boardIndex(i)) : 0;
}
