/*
 * Applies the song task's rules to a CommicsState. begin fills the folder paths, song lines and
 * counters, then draws the picture and line orders. The cup stage deals rounds and moves pieces,
 * using window cell numbers that it translates to board indexes. The song stage swaps entries of
 * the two orders, and RigthtCommics checks whether both orders are back in place. The path helpers
 * build asset file names from the state's folders, PictureNo and PuzzleCount. Every random draw
 * goes through the owned RandomSource.
 */
#include "task/CommicsTask.h"

#include "assets/AssetPaths.h"
#include "assets/TreeLayout.h"
#include "files/Failure.h"

#include <QFile>
#include <QStringDecoder>

#include <utility>

using namespace commics;

namespace {

// The orders draw 0 … 8 over ten places: the last value is never drawn, only
// handed out by the repair pass.
constexpr ShuffleRange kOrderRange{0, kStories - 1};

// Every check in readSongLines reports through here, with the file's path and what went wrong.
void failSongLines(const QString& path, const QString& problem)
{
    files::fail(QStringLiteral("Не удалось прочитать слова песни «%1»: %2.").arg(path, problem));
}

}  // namespace

QStringList readSongLines(const QString& path)
{
    QFile file(path);
    // A file that exists but cannot be opened reports the system's error text. A missing file gets
    // its own message.
    if (!file.open(QIODevice::ReadOnly))
        failSongLines(path, file.exists() ? file.errorString() : QStringLiteral("файл не найден"));
    // The whole file is decoded in one call, so hasError covers every byte of it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(file.readAll());
    if (utf8.hasError())
        failSongLines(path, QStringLiteral("файл записан не в кодировке UTF-8"));

    // Splitting on LF alone and then chopping a trailing CR gives the same lines for LF and CRLF
    // files.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // Trailing blank lines are dropped before counting, such as the empty entry after a final
    // newline ("a\nb\n" splits into "a", "b", ""). Blank lines in the middle stay and are counted
    // below.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    const qsizetype blank
        = std::count_if(lines.cbegin(), lines.cend(), [](const QString& line) { return line.trimmed().isEmpty(); });
    // Exactly kStories lines, all non-blank, are required. Eleven lines fail, and so do ten lines
    // with one blank.
    if (lines.size() != kStories || blank != 0)
        failSongLines(path, QStringLiteral("нужно %1 непустых строк, а в файле %2 строк, из них пустых %3")
                                .arg(kStories)
                                .arg(lines.size())
                                .arg(blank));
    return lines;
}

CommicsTask::CommicsTask(std::unique_ptr<RandomSource> random) : random_(std::move(random)) {}

void CommicsTask::begin(const QString& appPath, const QStringList& songLines)
{
    // PuzzleCount is reset here, so nextPuzzle starts again from PictureOrder[0] on every load.
    state_.AppPath = appPath;
    state_.TaskDone = false;
    state_.PuzzleCount = 0;
    // Story k, counted from 0, uses picture folder k + 1.
    for (int k = 0; k < kStories; ++k)
        state_.StoryDirs[k]
            = assets::path(appPath, layout::backslashFolder({layout::kStoryFolder, layout::storyPictureFolder(k + 1)}));
    for (int k = 0; k < kStories; ++k)
        state_.SongLines[k] = songLines.value(k);
    state_.IdeaDir = assets::path(appPath, layout::backslashFolder({layout::kIdeaFolder}));
    LoadPathNumerPicture();
    LoadTextNumer();
}

void CommicsTask::LoadPathNumerPicture()
{
    // Only entries 0 … 9 are drawn. Entry 10 keeps its value.
    drawAndRepair(state_.PictureOrder.range(0, kStories - 1), kOrderRange, *random_, state_.MatchCount);
}

void CommicsTask::LoadTextNumer()
{
    drawAndRepair(state_.TextOrder.range(0, kStories - 1), kOrderRange, *random_, state_.MatchCount);
}

void CommicsTask::LoadNumerPicture()
{
    state_.cup.deal(*random_, state_.MatchCount);
}

void CommicsTask::RigthtCommics()
{
    int picturesInPlace = 0;
    int linesInPlace = 0;
    // Cell i is right only when it holds picture i and line i. Both counts must reach all ten.
    for (int i = 0; i < kStories; ++i) {
        picturesInPlace += state_.PictureOrder[i] == i ? 1 : 0;
        linesInPlace += state_.TextOrder[i] == i ? 1 : 0;
    }
    state_.StoryRight = picturesInPlace == kStories && linesInPlace == kStories;
}

void CommicsTask::dealPuzzle(std::int16_t nomer)
{
    LoadNumerPicture();
    // PictureNo chooses the StoryDirs folder from which pieceFile takes the pieces.
    state_.cup.PictureNo = nomer;
}

game::MoveOutcome CommicsTask::movePiece(int source, int target)
{
    // Window cells 1 … 29 become board indexes 0 … 28. For example, cell 26, the first spare cell,
    // is index 25.
    return state_.cup.move(boardIndex(source), boardIndex(target));
}

void CommicsTask::assemble()
{
    state_.cup.assemble();
}

void CommicsTask::exchangePictures(int source, int target)
{
    std::swap(state_.PictureOrder[target], state_.PictureOrder[source]);
}

void CommicsTask::exchangeLines(int source, int target)
{
    std::swap(state_.TextOrder[target], state_.TextOrder[source]);
}

QString CommicsTask::piecePath(int cell) const
{
    // An empty cell gives piece 0, which names the same file that storyPicturePath uses for the
    // picture in play.
    return pieceFile(state_.CellPieces(cell));
}

QString CommicsTask::pieceFile(int piece) const
{
    return state_.StoryDirs[state_.cup.PictureNo] + assets::pieceFileName(piece);
}

QString CommicsTask::storyPicturePath(int picture) const
{
    return state_.StoryDirs[picture] + assets::pieceFileName(0);
}

QString CommicsTask::cupPath() const
{
    // The cup image is chosen by the number of puzzles counted so far.
    return state_.IdeaDir + assets::cupStageFileName(state_.PuzzleCount);
}

QString CommicsTask::songPath() const
{
    return assets::path(state_.AppPath, layout::backslashPath({layout::kIdeaFolder, layout::kSongFile}));
}
