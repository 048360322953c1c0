/*
 * Turns the words after the program's name into a Request, and prints help, the version, or a
 * misuse message for it. parse reads the arguments once, left to right, so a later option
 * overrides an earlier one; it stops with a Misuse request at the first argument or value it
 * cannot accept. pictureNumber, pictureList and piecesNumber check single values and are also used
 * on settings-file values. ladderInWords turns a puzzle's permitted piece counts into text for
 * error messages. answer handles every action except Play and gives the exit status.
 */
#include "app/CommandLine.h"

#include "assets/AssetPaths.h"
#include "assets/PuzzlePictures.h"

#include <cstdio>

namespace commandline {
namespace {

// The upper bound for picture numbers, both in validation and in the messages that name the range.
constexpr int kPictureCount = assets::kPuzzlePictures;

// Printed at the top of the help and after each misuse message.
const QString kUsage = QStringLiteral(
    "Использование: zernita [--no-voice] [--full-screen | --window] [--kiosk] [--pictures СПИСОК] "
    "[--picture N | --song] [--pieces N] [--story-pieces N] [--help | --version]");

QString helpText()
{
    // QString::arg replaces every %1, so the user folder appears in both places in the text.
    return kUsage
           + QStringLiteral(R"(
Зернита — игра с картинками для маленьких детей: собрать картинку
из кусочков, сложить из картинок и строк песенку про крокодила и послушать её.

Параметры:
      --no-voice         играть без голоса (клавиша M включает и выключает голос)
      --full-screen      открыть игру во весь экран
      --window           открыть игру в окне обычного размера
      --kiosk            режим класса: игра во весь экран, и ребёнок не может
                         из неё выйти
      --pictures СПИСОК  предлагать только эти картинки, например 1,3,5
                         (номера от 1 до 8, как в zernita-pictures)
      --picture N        начать сразу с картинки N (от 1 до 8)
      --song             начать сразу с задания с песенкой
      --pieces N         собирать картинку из N кусочков: 4, 6, 12, 24 или 35
      --story-pieces N   собирать рисунки песенки из N кусочков: 4, 9, 16 или 25
  -h, --help             показать эту справку и выйти
  -v, --version          показать версию и выйти

Клавиша F11 переключает игру между полным экраном и окном.

В режиме класса кнопка «Выход» не действует, окно не закрывается ни
кнопкой в заголовке, ни Alt+F4, F11 не выходит из полного экрана.
Взрослый выходит из игры, удерживая Shift+Ctrl+Escape две секунды.

Игра говорит с ребёнком голосом, если установлена служба речи
(пакеты speech-dispatcher и speech-dispatcher-espeak-ng). F1 повторяет
сказанное. Голос и полный экран запоминаются в ~/.config/zernita/zernita.conf;
общие настройки для всех учеников школа задаёт в /etc/xdg/zernita/zernita.conf:
  kiosk=true          режим класса
  pictures=1,3,5      предлагать только эти картинки
  start=song          начинать с песенки (или start=3 — с картинки 3)
  pieces=12           картинка из 12 кусочков (storyPieces= — рисунки песенки)
  piecesOffered=4,6   ребёнок выбирает только из этих размеров
                      (storyPiecesOffered= — для рисунков песенки)
Настройку, которую ученик не может изменить своим файлом, школа
закрепляет меткой [$i] после имени: kiosk[$i]=true. Заголовок
[General][$i] закрепляет все настройки файла.

Картинки, курсор и песня берутся из папки игры. Чтобы заменить картинку
своей, положите файл с тем же именем и в такую же вложенную папку в
  %1
например, %1/imagin/animal/dog2/0.jpg
)")
                 .arg(assets::userFolder());
}

// The version comes from the ZERNITA_VERSION definition supplied when building.
QString versionText()
{
    return QStringLiteral(
               "Зернита %1\n"
               "Лицензия GPL-3.0-or-later: GNU GPL версии 3 или более поздней\n"
               "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
               "Это свободная программа: её можно изменять и распространять.\n"
               "Никаких гарантий не предоставляется в той мере, в какой это допускает закон.\n")
        .arg(QStringLiteral(ZERNITA_VERSION));
}

// Converted to the local 8-bit encoding so the Russian text matches the terminal's locale. The
// stream is flushed on each call, so standard output and standard error appear in the order they
// were printed.
void print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

}  // namespace

// The trimmed text must be an integer, and game::stepOf must find it on the puzzle's ladder. For
// example, " 12 " gives 12 only if that ladder has a 12-piece step. Text that is not a number
// gives nullopt.
std::optional<int> piecesNumber(game::Puzzle puzzle, const QString& text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok || !game::stepOf(puzzle, number))
        return std::nullopt;
    return number;
}

// Joins the ladder's piece counts with ", " and puts " или " before the last one. For example,
// counts 4, 6, 12 become "4, 6 или 12". A single step gives just its number, and an empty ladder
// gives an empty string.
QString ladderInWords(game::Puzzle puzzle)
{
    const auto steps = game::ladder(puzzle);
    QString words;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0)
            words += i + 1 == steps.size() ? QStringLiteral(" или ") : QStringLiteral(", ");
        words += QString::number(steps[i].pieces);
    }
    return words;
}

// Accepts 1 through kPictureCount after trimming; 0, negatives, larger numbers and non-numbers
// give nullopt.
std::optional<int> pictureNumber(const QString& text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok || number < 1 || number > kPictureCount)
        return std::nullopt;
    return number;
}

// One bad item rejects the whole list. Repeats are dropped but first positions are kept, so
// "3,1,3" gives [3, 1]. An empty list gives nullopt, and so does "" split on commas, since its
// single empty item is not a number.
std::optional<QList<int>> pictureList(const QStringList& items)
{
    QList<int> numbers;
    for (const QString& item : items) {
        const std::optional<int> number = pictureNumber(item);
        if (!number)
            return std::nullopt;
        if (!numbers.contains(*number))
            numbers << *number;
    }
    if (numbers.isEmpty())
        return std::nullopt;
    return numbers;
}

Request parse(const QStringList& arguments)
{
    Request request;
    // Builds a fresh Request, so options parsed before the failure are dropped; the caller only
    // prints it. An empty problem means the message names an unknown parameter.
    const auto misuse = [](const QString& argument, const QString& problem = {}) {
        Request wrong;
        wrong.action = Action::Misuse;
        wrong.unknown = argument;
        wrong.problem = problem;
        return wrong;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // An option's value follows it, or is joined to it with «=».
        const auto valueOf = [&](const QString& option, QString* value) {
            if (argument == option) {
                if (i + 1 >= arguments.size())
                    return false;
                *value = arguments.at(++i);
                return true;
            }
            if (argument.startsWith(option + QLatin1Char('='))) {
                *value = argument.mid(option.size() + 1);
                return true;
            }
            return false;
        };
        QString value;
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help"))
            request.action = Action::Help;
        else if (argument == QLatin1String("-v") || argument == QLatin1String("--version")) {
            // Help wins over the version in either order, so "--version --help" and "--help
            // --version" both print help.
            if (request.action != Action::Help)
                request.action = Action::Version;
        } else if (argument == QLatin1String("--no-voice"))
            request.voice = false;
        else if (argument == QLatin1String("--full-screen"))
            request.fullScreen = true;
        else if (argument == QLatin1String("--window"))
            request.fullScreen = false;
        else if (argument == QLatin1String("--kiosk"))
            request.kiosk = true;
        else if (argument == QLatin1String("--song")) {
            // Clears any number from an earlier --picture, so only the last of the two options
            // counts.
            request.opening = Opening::Song;
            request.picture = 0;
        } else if (valueOf(QStringLiteral("--picture"), &value)) {
            const std::optional<int> number = pictureNumber(value);
            if (!number)
                return misuse(
                    argument,
                    QStringLiteral("нет картинки «%1»: номер картинки — от 1 до %2").arg(value).arg(kPictureCount));
            request.opening = Opening::Picture;
            request.picture = *number;
        } else if (valueOf(QStringLiteral("--pictures"), &value)) {
            const std::optional<QList<int>> numbers = pictureList(value.split(QLatin1Char(',')));
            if (!numbers)
                return misuse(
                    argument,
                    QStringLiteral(
                        "список картинок «%1» непонятен: нужны номера от 1 до %2 через запятую, например 1,3,5")
                        .arg(value)
                        .arg(kPictureCount));
            request.pictures = numbers;
        } else if (valueOf(QStringLiteral("--pieces"), &value)) {
            // Checked against the picture puzzle's ladder; the error message lists that ladder's
            // sizes.
            request.pieces = piecesNumber(game::Puzzle::Picture, value);
            if (!request.pieces)
                return misuse(argument, QStringLiteral("картинку нельзя собрать из «%1» кусочков: можно из %2")
                                            .arg(value, ladderInWords(game::Puzzle::Picture)));
        } else if (valueOf(QStringLiteral("--story-pieces"), &value)) {
            // Checked against the story puzzle's ladder, which is separate from the picture
            // puzzle's.
            request.storyPieces = piecesNumber(game::Puzzle::Story, value);
            if (!request.storyPieces)
                return misuse(argument, QStringLiteral("рисунок песенки нельзя собрать из «%1» кусочков: можно из %2")
                                            .arg(value, ladderInWords(game::Puzzle::Story)));
        } else if (argument == QLatin1String("--pieces") || argument == QLatin1String("--story-pieces"))
            return misuse(argument, QStringLiteral("после %1 нужно число кусочков: %2")
                                        .arg(argument, ladderInWords(argument == QLatin1String("--pieces")
                                                                         ? game::Puzzle::Picture
                                                                         : game::Puzzle::Story)));
        else if (argument == QLatin1String("--picture") || argument == QLatin1String("--pictures"))
            return misuse(argument,
                          argument == QLatin1String("--picture")
                              ? QStringLiteral("после --picture нужен номер картинки от 1 до %1").arg(kPictureCount)
                              : QStringLiteral("после --pictures нужен список картинок, например 1,3,5"));
        else
            return misuse(argument);
    }
    return request;
}

int answer(const Request& request)
{
    switch (request.action) {
    case Action::Help:
        print(stdout, helpText());
        return 0;
    case Action::Version:
        print(stdout, versionText());
        return 0;
    case Action::Misuse:
        // Each misuse message ends with the usage line and status 2. The text is the value's
        // problem when there is one, otherwise the unknown argument's name.
        if (request.problem.isEmpty())
            print(stderr, QStringLiteral("zernita: неизвестный параметр «%1»\n%2\n").arg(request.unknown, kUsage));
        else
            print(stderr, QStringLiteral("zernita: %1\n%2\n").arg(request.problem, kUsage));
        return 2;
    // Play prints nothing; main goes on to start the game.
    case Action::Play:
        break;
    }
    return 0;
}

}  // namespace commandline
