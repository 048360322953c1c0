#include "syllables.h"

#include <QList>

namespace artgen {

namespace {

bool isVowel(QChar c)
{
    static const QString vowels = QStringLiteral("аеёиоуыэюяАЕЁИОУЫЭЮЯ");
    return vowels.contains(c);
}

bool isSign(QChar c)
{
    static const QString signs = QStringLiteral("ьъЬЪ");
    return signs.contains(c);
}

// Where the syllable of the vowel at `vowel` begins, the previous vowel's
// syllable having begun before `from`.
qsizetype syllableStart(const QString& words, qsizetype from, qsizetype vowel)
{
    for (qsizetype i = vowel - 1; i >= from; --i)
        if (!words.at(i).isLetter())
            return i + 1;  // the first letter of the vowel's own word
    qsizetype start = vowel;
    if (start > from && isSign(words.at(start - 1)))
        --start;
    return start > from ? start - 1 : start;
}

}  // namespace

QStringList syllables(const QString& words)
{
    QList<qsizetype> vowels;
    for (qsizetype i = 0; i < words.size(); ++i)
        if (isVowel(words.at(i)))
            vowels.append(i);
    QList<qsizetype> starts;
    for (qsizetype v = 0; v < vowels.size(); ++v)
        starts.append(v == 0 ? 0 : syllableStart(words, vowels.at(v - 1) + 1, vowels.at(v)));
    QStringList out;
    for (qsizetype v = 0; v < starts.size(); ++v)
        out.append(words.mid(starts.at(v), (v + 1 < starts.size() ? starts.at(v + 1) : words.size()) - starts.at(v)));
    return out;
}

int syllableCount(const QString& words)
{
    return int(syllables(words).size());
}

}  // namespace artgen
