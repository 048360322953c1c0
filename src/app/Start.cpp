#include "app/Start.h"

#include "assets/PuzzlePictures.h"
#include "toolkit/settings/Settings.h"

#include <algorithm>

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
    return value.typeId() == QMetaType::QStringList ? value.toStringList() : value.toString().split(QLatin1Char(','));
}

// A list of sizes on the puzzle's ladder, fewest pieces first; none when an
// item is not on it.
std::optional<std::vector<int>> sizeList(game::Puzzle puzzle, const QStringList& list)
{
    std::vector<int> sizes;
    for (const QString& item : list) {
        const std::optional<int> pieces = commandline::piecesNumber(puzzle, item);
        if (!pieces)
            return std::nullopt;
        if (std::find(sizes.begin(), sizes.end(), *pieces) == sizes.end())
            sizes.push_back(*pieces);
    }
    if (sizes.empty())
        return std::nullopt;
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

struct SizeKeys {
    game::Puzzle puzzle;
    const QString& pieces;
    const QString& offered;
    QString option;
};

// The option's size for one run unless the school locked it; otherwise the
// files' (the child's last choice, then the school's), or the designed size.
// A size the offered ones leave out gives way to the nearest offered below it
// (or the smallest), except the option's, which a teacher asked for.
game::SizeChoice resolveSize(const SizeKeys& keys, std::optional<int> option, QStringList& notes)
{
    game::SizeChoice choice;
    for (const game::LadderStep& step : game::ladder(keys.puzzle))
        choice.offered.push_back(step.pieces);
    for (const QVariant& value : settings::candidates(keys.offered))
        if (const std::optional<std::vector<int>> sizes = sizeList(keys.puzzle, items(value))) {
            choice.offered = *sizes;
            break;
        }

    const bool locked = settings::isLocked(keys.pieces);
    choice.pieces = game::designedStep(keys.puzzle).pieces;
    if (option && !locked) {
        choice.pieces = *option;
        if (std::find(choice.offered.begin(), choice.offered.end(), *option) == choice.offered.end()) {
            choice.offered.push_back(*option);
            std::sort(choice.offered.begin(), choice.offered.end());
        }
        return choice;
    }
    if (option)
        notes << lockedNote(keys.option, keys.pieces);
    for (const QVariant& value : settings::candidates(keys.pieces))
        if (const std::optional<int> pieces = commandline::piecesNumber(keys.puzzle, value.toString())) {
            choice.pieces = *pieces;
            break;
        }
    if (locked) {
        choice.offered = {choice.pieces};
        choice.remembered = false;
        return choice;
    }
    if (std::find(choice.offered.begin(), choice.offered.end(), choice.pieces) == choice.offered.end()) {
        int below = choice.offered.front();
        for (int pieces : choice.offered)
            if (pieces < choice.pieces)
                below = pieces;
        choice.pieces = below;
    }
    return choice;
}

}  // namespace

Start resolveStart(const commandline::Request& request)
{
    Start start;

    start.classroom = request.kiosk;
    if (settings::isLocked(settings::kKiosk)) {
        const bool locked = settings::flag(settings::kKiosk, false);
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
        start.fullScreen.reset();
    }

    for (int n = 1; n <= assets::kPuzzlePictures; ++n)
        start.pictures << n;
    const bool picturesLocked = settings::isLocked(settings::kPictures);
    if (request.pictures && !picturesLocked)
        start.pictures = *request.pictures;
    else {
        if (request.pictures)
            start.notes << lockedNote(QStringLiteral("--pictures"), settings::kPictures);
        for (const QVariant& value : settings::candidates(settings::kPictures))
            if (const std::optional<QList<int>> chosen = commandline::pictureList(items(value))) {
                start.pictures = *chosen;
                break;
            }
    }

    start.pictureSize
        = resolveSize({game::Puzzle::Picture, settings::kPieces, settings::kPiecesOffered, QStringLiteral("--pieces")},
                      request.pieces, start.notes);
    start.storySize = resolveSize(
        {game::Puzzle::Story, settings::kStoryPieces, settings::kStoryPiecesOffered, QStringLiteral("--story-pieces")},
        request.storyPieces, start.notes);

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
