/*
 * Installs Qt's Russian translation from Qt's own translations folder, with the translator owned
 * by app. On failure it prints that folder on standard error and returns false, and the program
 * goes on in English.
 */
#include "toolkit/forms/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

namespace toolkit {

bool loadQtTranslation(QCoreApplication& app)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ru"), folder) || !QCoreApplication::installTranslator(translator)) {
        // A translator that loaded but could not be installed is freed here too, so no unused
        // child stays on app.
        delete translator;
        std::fprintf(
            stderr, "%s\n",
            qPrintable(QStringLiteral("Нет перевода Qt на русский язык (%1/qtbase_ru.qm, пакет "
                                      "qt6-translations-l10n): окна выбора файла и кнопки Qt будут по-английски.")
                           .arg(folder)));
        return false;
    }
    return true;
}

}  // namespace toolkit
