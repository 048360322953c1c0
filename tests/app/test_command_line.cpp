// The game's command line, run as a user types it: on a machine without a
// display, so that asking for help or the version never needs one.
#include <QProcess>
#include <QtTest>

namespace {

// The environment of a machine with no display at all, or with a display
// named that no server answers.
QProcessEnvironment withoutDisplay(const QString& display)
{
    // Starts from the runner's environment and removes each variable through which Qt could find a
    // display or be handed a platform plugin, so the game itself must notice that there is no
    // screen.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    // An empty name leaves DISPLAY unset; a name such as ":9731" gives X a display to try that no
    // server answers, which leads to the second form of the message.
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    return env;
}

QString firstLine(const QByteArray& output)
{
    // Only the text before the first newline is compared; empty output gives an empty string,
    // which is what rows that expect silence compare against.
    return QString::fromUtf8(output).section(QLatin1Char('\n'), 0, 0);
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void statusAndFirstLine_data();
    void statusAndFirstLine();
};

// Each row gives the arguments, the display, the exit status and the first lines of standard
// output and standard error. Help and version end with 0 and write to standard output, arguments
// not understood end with 2, and understood arguments that then find no screen end with 1.
void CommandLineTest::statusAndFirstLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString usage = QStringLiteral(
        "Использование: zernita [--no-voice] [--full-screen | --window] [--kiosk] [--pictures СПИСОК] "
        "[--picture N | --song] [--pieces N] [--story-pieces N] [--help | --version]");
    const QString noDisplay
        = QStringLiteral("Зернита: нет экрана, чтобы открыть окно игры (не задана переменная DISPLAY).");
    const QString version = QStringLiteral("Зернита %1").arg(QStringLiteral(ZERNITA_VERSION));
    QTest::newRow("--help") << QStringList{"--help"} << "" << 0 << usage << "";
    QTest::newRow("-h") << QStringList{"-h"} << "" << 0 << usage << "";
    QTest::newRow("--version") << QStringList{"--version"} << "" << 0 << version << "";
    QTest::newRow("-v") << QStringList{"-v"} << "" << 0 << version << "";
    // Help is chosen over version whichever comes first.
    QTest::newRow("help wins over version") << QStringList{"--version", "--help"} << "" << 0 << usage << "";
    QTest::newRow("unknown option") << QStringList{"--fullscreen"} << "" << 2 << ""
                                    << "zernita: неизвестный параметр «--fullscreen»";
    // An unknown argument still ends with 2 after --help, so every argument is checked before help
    // is printed; the bad picture name with --help further down shows the same thing.
    QTest::newRow("unknown after help") << QStringList{"--help", "-x"} << "" << 2 << ""
                                        << "zernita: неизвестный параметр «-x»";
    QTest::newRow("a file name") << QStringList{"картинка.jpg"} << "" << 2 << ""
                                 << "zernita: неизвестный параметр «картинка.jpg»";
    // Qt's own options are refused like any other unknown one, so the command line cannot choose a
    // platform plugin.
    QTest::newRow("Qt's own option") << QStringList{"-platform", "offscreen"} << "" << 2 << ""
                                     << "zernita: неизвестный параметр «-platform»";
    QTest::newRow("no display") << QStringList{} << "" << 1 << ""
                                << "Зернита: нет экрана, чтобы открыть окно игры (не задана переменная DISPLAY).";
    QTest::newRow("quiet, and help") << QStringList{"--no-voice", "--help"} << "" << 0 << usage << "";
    QTest::newRow("quiet, with no display")
        << QStringList{"--no-voice"} << "" << 1 << ""
        << "Зернита: нет экрана, чтобы открыть окно игры (не задана переменная DISPLAY).";
    QTest::newRow("a misspelt quiet") << QStringList{"--novoice"} << "" << 2 << ""
                                      << "zernita: неизвестный параметр «--novoice»";
    QTest::newRow("full screen, and help") << QStringList{"--full-screen", "--help"} << "" << 0 << usage << "";
    QTest::newRow("both screen choices, with no display")
        << QStringList{"--full-screen", "--window"} << "" << 1 << ""
        << "Зернита: нет экрана, чтобы открыть окно игры (не задана переменная DISPLAY).";
    QTest::newRow("a screen choice with a value") << QStringList{"--window=full"} << "" << 2 << ""
                                                  << "zernita: неизвестный параметр «--window=full»";
    // A teacher's choices: understood, they go on to look for the display.
    QTest::newRow("classroom, and help") << QStringList{"--kiosk", "--help"} << "" << 0 << usage << "";
    QTest::newRow("classroom, with no display") << QStringList{"--kiosk"} << "" << 1 << "" << noDisplay;
    // 8 is the last picture that is accepted; 9 is refused further down.
    QTest::newRow("a picture") << QStringList{"--picture", "8"} << "" << 1 << "" << noDisplay;
    QTest::newRow("a picture joined") << QStringList{"--picture=1"} << "" << 1 << "" << noDisplay;
    QTest::newRow("the song") << QStringList{"--song", "--kiosk"} << "" << 1 << "" << noDisplay;
    // Repeated numbers in the list are accepted, and so is a --picture that is not in the list:
    // both go on to the display check.
    QTest::newRow("pictures offered") << QStringList{"--pictures", "2,4,4,7", "--picture", "3"} << "" << 1 << ""
                                      << noDisplay;
    QTest::newRow("one picture offered") << QStringList{"--pictures=5"} << "" << 1 << "" << noDisplay;
    // Wrong values name what is wrong, before any display is looked for.
    QTest::newRow("picture past the last") << QStringList{"--picture", "9"} << "" << 2 << ""
                                           << "zernita: нет картинки «9»: номер картинки — от 1 до 8";
    QTest::newRow("picture zero") << QStringList{"--picture=0"} << "" << 2 << ""
                                  << "zernita: нет картинки «0»: номер картинки — от 1 до 8";
    QTest::newRow("picture by name") << QStringList{"--picture", "кошка", "--help"} << "" << 2 << ""
                                     << "zernita: нет картинки «кошка»: номер картинки — от 1 до 8";
    QTest::newRow("picture with no number") << QStringList{"--kiosk", "--picture"} << "" << 2 << ""
                                            << "zernita: после --picture нужен номер картинки от 1 до 8";
    QTest::newRow("pictures with no list") << QStringList{"--pictures"} << "" << 2 << ""
                                           << "zernita: после --pictures нужен список картинок, например 1,3,5";
    QTest::newRow("a wrong number in the list")
        << QStringList{"--pictures", "1,3,12"} << "" << 2 << ""
        << "zernita: список картинок «1,3,12» непонятен: нужны номера от 1 до 8 через запятую, например 1,3,5";
    // An empty value after the equals sign is quoted as empty guillemets.
    QTest::newRow("an empty list") << QStringList{"--pictures="} << "" << 2 << ""
                                   << "zernita: список картинок «» непонятен: нужны номера от 1 до 8 через запятую, "
                                      "например 1,3,5";
    QTest::newRow("a size of the picture") << QStringList{"--pieces", "4"} << "" << 1 << "" << noDisplay;
    QTest::newRow("a size of the stories joined") << QStringList{"--story-pieces=16"} << "" << 1 << "" << noDisplay;
    // The picture and the song's drawing have separate ladders of piece counts, 4, 6, 12, 24, 35
    // against 4, 9, 16, 25, so 25 and 35 are each valid for only one of the two options.
    QTest::newRow("a picture size off the ladder")
        << QStringList{"--pieces", "5"} << "" << 2 << ""
        << "zernita: картинку нельзя собрать из «5» кусочков: можно из 4, 6, 12, 24 или 35";
    QTest::newRow("the stories' size for the picture")
        << QStringList{"--pieces=25"} << "" << 2 << ""
        << "zernita: картинку нельзя собрать из «25» кусочков: можно из 4, 6, 12, 24 или 35";
    QTest::newRow("the picture's size for the stories")
        << QStringList{"--story-pieces", "35", "--help"} << "" << 2 << ""
        << "zernita: рисунок песенки нельзя собрать из «35» кусочков: можно из 4, 9, 16 или 25";
    QTest::newRow("a size in words") << QStringList{"--story-pieces", "девять"} << "" << 2 << ""
                                     << "zernita: рисунок песенки нельзя собрать из «девять» кусочков: можно из 4, "
                                        "9, 16 или 25";
    QTest::newRow("pieces with no number") << QStringList{"--pieces"} << "" << 2 << ""
                                           << "zernita: после --pieces нужно число кусочков: 4, 6, 12, 24 или 35";
    QTest::newRow("a misspelt classroom") << QStringList{"--kioskmode"} << "" << 2 << ""
                                          << "zernita: неизвестный параметр «--kioskmode»";
    QTest::newRow("display nobody answers")
        << QStringList{} << ":9731" << 1 << ""
        << "Зернита: нет экрана, чтобы открыть окно игры (не удаётся подключиться к экрану «:9731»).";
}

void CommandLineTest::statusAndFirstLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QProcess game;
    game.setProcessEnvironment(withoutDisplay(display));
    game.start(QStringLiteral(ZERNITA_BIN_DIR "/zernita"), arguments);
    // Thirty seconds is the limit, so a game that hangs fails this row instead of stalling the
    // whole run.
    QVERIFY2(game.waitForFinished(30000), "the game did not end");
    // After a crash or an abort the exit code means nothing, so a normal exit is checked before
    // the status.
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);  // an abort is a crash
    QCOMPARE(game.exitCode(), status);
    QCOMPARE(firstLine(game.readAllStandardOutput()), out);
    // readAllStandardError empties the channel, so the text is kept for both checks that follow.
    const QByteArray said = game.readAllStandardError();
    QCOMPARE(firstLine(said), err);
    // Only the rows that end with 1 check the line count; for the other statuses just the first
    // line is compared.
    if (status == 1)
        QCOMPARE(said.count('\n'), 1);  // one line, with nothing of Qt's after it
}

// The runner needs no display of its own, so the game can be started without one.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
