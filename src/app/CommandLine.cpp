#include "app/CommandLine.h"

#include "assets/AssetPaths.h"

#include <cstdio>

namespace commandline {
namespace {

const QString kUsage
    = QStringLiteral("Использование: zernita [--no-voice] [--full-screen | --window] [--help | --version]");

QString helpText()
{
    return kUsage
           + QStringLiteral(R"(
Зернита — игра с картинками для маленьких детей: собрать картинку
из кусочков, сложить из картинок и строк песенку про крокодила и послушать её.

Параметры:
      --no-voice     играть без голоса (клавиша M включает и выключает голос)
      --full-screen  открыть игру во весь экран
      --window       открыть игру в окне обычного размера
  -h, --help         показать эту справку и выйти
  -v, --version      показать версию и выйти

Клавиша F11 переключает игру между полным экраном и окном.

Игра говорит с ребёнком голосом, если установлена служба речи
(пакеты speech-dispatcher и speech-dispatcher-espeak-ng). F1 повторяет
сказанное. Голос и полный экран запоминаются в ~/.config/zernita/zernita.conf;
общие настройки для всех учеников школа задаёт в /etc/xdg/zernita/zernita.conf.

Картинки, курсор и песня берутся из папки игры. Чтобы заменить картинку
своей, положите файл с тем же именем и в такую же вложенную папку в
  %1
например, %1/imagin/animal/dog2/0.jpg
)")
                 .arg(assets::userFolder());
}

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

void print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

}  // namespace

Request parse(const QStringList& arguments)
{
    Request request;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help"))
            request.action = Action::Help;
        else if (argument == QLatin1String("-v") || argument == QLatin1String("--version")) {
            if (request.action != Action::Help)
                request.action = Action::Version;
        } else if (argument == QLatin1String("--no-voice"))
            request.voice = false;
        else if (argument == QLatin1String("--full-screen"))
            request.fullScreen = true;
        else if (argument == QLatin1String("--window"))
            request.fullScreen = false;
        else
            return {Action::Misuse, argument, true, std::nullopt};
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
        print(stderr, QStringLiteral("zernita: неизвестный параметр «%1»\n%2\n").arg(request.unknown, kUsage));
        return 2;
    case Action::Play:
        break;
    }
    return 0;
}

}  // namespace commandline
