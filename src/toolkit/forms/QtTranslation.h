#pragma once

class QCoreApplication;

namespace toolkit {

// Qt's own words in Russian, as the rest of the program speaks: the file
// dialog, the standard buttons, the context menus of text fields. Loads Qt's
// Russian translation from where Qt keeps its translations (Debian's
// qt6-translations-l10n) whatever the system's language, for the program has
// no other. False, with a note on standard error, when it is not installed:
// the program goes on with Qt's English words.
bool loadQtTranslation(QCoreApplication& app);

}  // namespace toolkit
