#pragma once
// The sung words cut into syllables, one for every note the line sings.

#include <QString>
#include <QStringList>

namespace artgen {

// A Russian line cut into its syllables, one per vowel letter; together they
// spell the line. Inside a word the last consonant before a vowel (with its
// soft or hard sign) opens the vowel's syllable and the consonants before it
// close the syllable before; spaces and punctuation end the syllable they
// follow.
QStringList syllables(const QString& words);
int syllableCount(const QString& words);

}  // namespace artgen
