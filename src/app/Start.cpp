/*
 * Combines a parsed command line with the settings files into a Start, one setting at a time:
 * classroom mode, full screen, the offered pictures, and the opening. For each one, a value the
 * school locked wins over the option; an overridden option adds a note for the teacher only when
 * it asked for something different. Otherwise the option wins, and the settings fill in what the
 * option left open.
 */
#include "app/Start.h"

#include "assets/PuzzlePictures.h"
#include "toolkit/settings/Settings.h"

namespace {

using commandline::Opening;
namespace settings = toolkit::settings;

QString lockedNote(const QString& option, const QString& key)
{
    return QStringLiteral("параметр %1 не действует: настройка %2 закреплена в общих настройках школы")
        .arg(option, key);
}

// A list a settings file gives: "1,3,5" reads as a list, "3" as one value.
QStringList items(const QVariant& value)
{
    // A value already read as a string list is used as it is; anything else is turned into text
    // and split on commas, so "3" becomes ["3"].
    return value.typeId() == QMetaType::QStringList ? value.toStringList() : value.toString().split(QLatin1Char(','));
}

}  // namespace

Start resolveStart(const commandline::Request& request)
{
    Start start;

    start.classroom = request.kiosk;
    if (settings::isLocked(settings::kKiosk)) {
        const bool locked = settings::flag(settings::kKiosk, false);
        // A note only when the option asks for classroom mode and the locked value turns it off.
        if (request.kiosk && !locked)
            start.notes << lockedNote(QStringLiteral("--kiosk"), settings::kKiosk);
        start.classroom = locked;
    } else if (!request.kiosk)
        start.classroom = settings::flag(settings::kKiosk, false);

    start.fullScreen = request.fullScreen;
    if (request.fullScreen && settings::isLocked(settings::kFullScreen)) {
        if (*request.fullScreen != settings::flag(settings::kFullScreen, false))
            start.notes << lockedNote(
                *request.fullScreen ? QStringLiteral("--full-screen") : QStringLiteral("--window"),
                settings::kFullScreen);
        // Cleared so the locked stored value decides, not the option.
        start.fullScreen.reset();
    }

    // By default all pictures are offered, in number order.
    for (int n = 1; n <= assets::kPuzzlePictures; ++n)
        start.pictures << n;
    const bool picturesLocked = settings::isLocked(settings::kPictures);
    if (request.pictures && !picturesLocked)
        start.pictures = *request.pictures;
    else {
        if (request.pictures)
            start.notes << lockedNote(QStringLiteral("--pictures"), settings::kPictures);
        // The first candidate that forms a valid list wins; invalid ones are skipped. If none is
        // valid, all pictures stay on offer.
        for (const QVariant& value : settings::candidates(settings::kPictures))
            if (const std::optional<QList<int>> chosen = commandline::pictureList(items(value))) {
                start.pictures = *chosen;
                break;
            }
    }

    if (request.opening && !settings::isLocked(settings::kStart)) {
        start.opening = *request.opening;
        start.picture = request.picture;
        return start;
    }
    if (request.opening)
        start.notes << lockedNote(
            *request.opening == Opening::Song ? QStringLiteral("--song") : QStringLiteral("--picture"),
            settings::kStart);
    for (const QVariant& value : settings::candidates(settings::kStart)) {
        // Compared in lower case, so "Song" also matches. "menu" stops the search and keeps the
        // menu, and a number opens that picture, so "3" gives picture 3. Any other value moves on
        // to the next candidate.
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("menu"))
            break;
        if (text == QLatin1String("song")) {
            start.opening = Opening::Song;
            break;
        }
        if (const std::optional<int> number = commandline::pictureNumber(text)) {
            start.opening = Opening::Picture;
            start.picture = *number;
            break;
        }
    }
    return start;
}
