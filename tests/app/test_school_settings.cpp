// A school's settings that hold: what /etc/xdg/zernita/zernita.conf locks,
// a child's own ~/.config/zernita/zernita.conf cannot change, and what it
// leaves open the child's file and the command line still choose. Each case
// writes real files into folders of its own, found as the game finds them
// ($XDG_CONFIG_DIRS, and the player's folder).
#include "app/CommandLine.h"
#include "app/Start.h"
#include "toolkit/forms/ScreenMode.h"
#include "toolkit/settings/Settings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace settings = toolkit::settings;
using commandline::Opening;

namespace {

// The folders of one case: the player's and one or two of the school's.
class Machine {
public:
    Machine(const QString& player, const QString& school, const QString& secondSchool = {})
    {
        write(player_.path(), player);
        write(school_.path(), school);
        write(secondSchool_.path(), secondSchool);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, player_.path());
        qputenv("XDG_CONFIG_DIRS", (school_.path() + QLatin1Char(':') + secondSchool_.path()).toLocal8Bit());
    }

    QByteArray playerFile() const
    {
        QFile file(player_.path() + QStringLiteral("/zernita/zernita.conf"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    static void write(const QString& folder, const QString& text)
    {
        if (text.isNull())
            return;
        QVERIFY(QDir(folder).mkpath(QStringLiteral("zernita")));
        QFile file(folder + QStringLiteral("/zernita/zernita.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    QTemporaryDir player_, school_, secondSchool_;
};

QList<int> numbers(std::initializer_list<int> list)
{
    return QList<int>(list);
}

}  // namespace

class SchoolSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void lockedOrNot_data();
    void lockedOrNot();
    void lockedKeyIsNeverWritten();
    void screenModeFollowsLock();
    void startOfRun_data();
    void startOfRun();
    void sizesOfRun_data();
    void sizesOfRun();
    void chosenSizeIsRemembered();
};

void SchoolSettingsTest::lockedOrNot_data()
{
    QTest::addColumn<QString>("school");
    QTest::addColumn<QString>("secondSchool");
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("value");

    const QString none;
    QTest::newRow("the school's default, the player's choice wins") << "[General]\nfullScreen=true\n"
                                                                    << none << "[General]\nfullScreen=false\n"
                                                                    << "fullScreen" << false << false << false;
    QTest::newRow("the school's default where the player chose nothing") << "[General]\nfullScreen=true\n"
                                                                         << none << "[General]\nvoice=false\n"
                                                                         << "fullScreen" << false << false << true;
    QTest::newRow("a locked key beats the player's choice") << "[General]\nfullScreen[$i]=true\n"
                                                            << none << "[General]\nfullScreen=false\n"
                                                            << "fullScreen" << false << true << true;
    QTest::newRow("a locked classroom") << "[General]\nkiosk[$i]=true\n"
                                        << none << "[General]\nkiosk=false\n"
                                        << "kiosk" << false << true << true;
    QTest::newRow("a lock of false beats the player's true") << "[General]\nvoice[$i]=false\n"
                                                             << none << "[General]\nvoice=true\n"
                                                             << "voice" << true << true << false;
    QTest::newRow("a lock on one key leaves the others open") << "[General]\nkiosk[$i]=true\nfullScreen=true\n"
                                                              << none << "[General]\nfullScreen=false\n"
                                                              << "fullScreen" << false << false << false;
    QTest::newRow("a locked group") << "[General][$i]\nkiosk=true\nfullScreen=true\n"
                                    << none << "[General]\nkiosk=false\nfullScreen=false\n"
                                    << "fullScreen" << false << true << true;
    QTest::newRow("a locked group keeps the game's default of a key it does not name")
        << "[General][$i]\nkiosk=true\n"
        << none << "[General]\nvoice=false\n"
        << "voice" << true << true << true;
    QTest::newRow("a locked file") << "[$i]\n[General]\nkiosk=true\n"
                                   << none << "[General]\nkiosk=false\n"
                                   << "kiosk" << false << true << true;
    QTest::newRow("a comment before the file's lock") << "; школа №5\n[$i]\n[General]\nkiosk=true\n"
                                                      << none << "[General]\nkiosk=false\n"
                                                      << "kiosk" << false << true << true;
    QTest::newRow("the file's mark after a group is no lock") << "[General]\nkiosk=true\n[$i]\n"
                                                              << none << "[General]\nkiosk=false\n"
                                                              << "kiosk" << false << false << false;
    QTest::newRow("the player's file cannot lock") << none << none << "[General]\nkiosk[$i]=true\n"
                                                   << "kiosk" << false << false << false;
    QTest::newRow("a damaged locked value keeps the game's default") << "[General]\nkiosk[$i]=perhaps\n"
                                                                     << none << "[General]\nkiosk=true\n"
                                                                     << "kiosk" << false << true << false;
    QTest::newRow("a damaged player's value falls to the school's") << "[General]\nfullScreen=true\n"
                                                                    << none << "[General]\nfullScreen=perhaps\n"
                                                                    << "fullScreen" << false << false << true;
    QTest::newRow("a lock in the second school folder") << "[General]\nfullScreen=false\n"
                                                        << "[General]\nfullScreen[$i]=true\n"
                                                        << "[General]\nfullScreen=false\n"
                                                        << "fullScreen" << false << true << true;
    QTest::newRow("no files at all") << none << none << none << "kiosk" << false << false << false;
    QTest::newRow("an unreadable school file")
        << QString::fromLatin1("\xff\xfe[General\n=\n\0\0kiosk", 18) << none << "[General]\nkiosk=true\n"
        << "kiosk" << false << false << true;
}

void SchoolSettingsTest::lockedOrNot()
{
    QFETCH(QString, school);
    QFETCH(QString, secondSchool);
    QFETCH(QString, player);
    QFETCH(QString, key);
    QFETCH(bool, fallback);
    QFETCH(bool, locked);
    QFETCH(bool, value);

    const Machine machine(player, school, secondSchool);
    QCOMPARE(settings::isLocked(key), locked);
    QCOMPARE(settings::flag(key, fallback), value);
}

void SchoolSettingsTest::lockedKeyIsNeverWritten()
{
    const Machine machine(QStringLiteral("[General]\nvoice=false\n"),
                          QStringLiteral("[General]\nfullScreen[$i]=true\n"));
    QVERIFY(!settings::setFlag(settings::kFullScreen, false));
    QVERIFY(!machine.playerFile().contains("fullScreen"));
    QVERIFY(settings::flag(settings::kFullScreen, false));
    // An open key is remembered as before.
    QVERIFY(settings::setFlag(settings::kVoice, true));
    QVERIFY(settings::flag(settings::kVoice, false));
}

void SchoolSettingsTest::screenModeFollowsLock()
{
    toolkit::ScreenMode& mode = toolkit::ScreenMode::current();
    {
        const Machine machine(QStringLiteral("[General]\nfullScreen=false\n"),
                              QStringLiteral("[General]\nfullScreen[$i]=true\n"));
        mode.chooseForThisRun(false);
        QVERIFY(mode.isFullScreen());
        mode.toggle();  // F11 changes nothing that is locked
        QVERIFY(mode.isFullScreen());
        QVERIFY(!machine.playerFile().contains("true"));
    }
    {
        const Machine machine(QStringLiteral("[General]\nfullScreen=false\n"), QStringLiteral("[General]\n"));
        mode.setClassroom(true);
        QVERIFY(mode.isFullScreen());
        mode.toggle();  // F11 does not leave a classroom's full screen
        QVERIFY(mode.isFullScreen());
        QVERIFY(!machine.playerFile().contains("true"));
        mode.setClassroom(false);
        mode.chooseForThisRun(false);
        QVERIFY(!mode.isFullScreen());
        mode.toggle();
        QVERIFY(mode.isFullScreen());
    }
}

void SchoolSettingsTest::startOfRun_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("school");
    QTest::addColumn<QString>("player");
    QTest::addColumn<bool>("classroom");
    QTest::addColumn<QList<int>>("pictures");
    QTest::addColumn<int>("opening");
    QTest::addColumn<int>("picture");
    QTest::addColumn<int>("notes");

    const QString none;
    const QList<int> all = numbers({1, 2, 3, 4, 5, 6, 7, 8});
    const int menu = int(Opening::Menu), song = int(Opening::Song), picture = int(Opening::Picture);
    QTest::newRow("nothing chosen") << QStringList{} << none << none << false << all << menu << 0 << 0;
    QTest::newRow("classroom for one run") << QStringList{"--kiosk"} << none << none << true << all << menu << 0 << 0;
    QTest::newRow("classroom from the player's file") << QStringList{} << none << "[General]\nkiosk=true\n"
                                                      << true << all << menu << 0 << 0;
    QTest::newRow("a locked classroom the player turns off") << QStringList{} << "[General]\nkiosk[$i]=true\n"
                                                             << "[General]\nkiosk=false\n"
                                                             << true << all << menu << 0 << 0;
    QTest::newRow("a school's lock against classroom mode beats the option")
        << QStringList{"--kiosk"} << "[General]\nkiosk[$i]=false\n"
        << none << false << all << menu << 0 << 1;
    QTest::newRow("pictures from the school") << QStringList{} << "[General]\npictures=2,4\n"
                                              << none << false << numbers({2, 4}) << menu << 0 << 0;
    QTest::newRow("one picture from the school") << QStringList{} << "[General]\npictures=6\n"
                                                 << none << false << numbers({6}) << menu << 0 << 0;
    QTest::newRow("the option's pictures over an open setting")
        << QStringList{"--pictures", "8,1"} << "[General]\npictures=2,4\n"
        << none << false << numbers({8, 1}) << menu << 0 << 0;
    QTest::newRow("locked pictures over the option and the player")
        << QStringList{"--pictures", "1"} << "[General]\npictures[$i]=2,4\n"
        << "[General]\npictures=1,2,3\n"
        << false << numbers({2, 4}) << menu << 0 << 1;
    QTest::newRow("a damaged player's list falls to the school's") << QStringList{} << "[General]\npictures=3\n"
                                                                   << "[General]\npictures=1,99\n"
                                                                   << false << numbers({3}) << menu << 0 << 0;
    QTest::newRow("a damaged list everywhere offers all") << QStringList{} << "[General]\npictures=кошка\n"
                                                          << none << false << all << menu << 0 << 0;
    QTest::newRow("the song from a file") << QStringList{} << none << "[General]\nstart=song\n"
                                          << false << all << song << 0 << 0;
    QTest::newRow("a picture from a file") << QStringList{} << "[General]\nstart=5\n"
                                           << none << false << all << picture << 5 << 0;
    QTest::newRow("a damaged start opens the menu") << QStringList{} << none << "[General]\nstart=9\n"
                                                    << false << all << menu << 0 << 0;
    QTest::newRow("the menu chosen over the school's start") << QStringList{} << "[General]\nstart=song\n"
                                                             << "[General]\nstart=menu\n"
                                                             << false << all << menu << 0 << 0;
    QTest::newRow("the option's picture over the file's song")
        << QStringList{"--picture", "3"} << none << "[General]\nstart=song\n"
        << false << all << picture << 3 << 0;
    QTest::newRow("the last of picture and song")
        << QStringList{"--picture", "3", "--song"} << none << none << false << all << song << 0 << 0;
    QTest::newRow("a locked full screen against --window")
        << QStringList{"--window"} << "[General]\nfullScreen[$i]=true\n"
        << none << false << all << menu << 0 << 1;
}

void SchoolSettingsTest::startOfRun()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, school);
    QFETCH(QString, player);
    QFETCH(bool, classroom);
    QFETCH(QList<int>, pictures);
    QFETCH(int, opening);
    QFETCH(int, picture);
    QFETCH(int, notes);

    const Machine machine(player, school);
    const commandline::Request request = commandline::parse(arguments);
    QCOMPARE(request.action, commandline::Action::Play);
    const Start start = resolveStart(request);
    QCOMPARE(start.classroom, classroom);
    QCOMPARE(start.pictures, pictures);
    QCOMPARE(int(start.opening), opening);
    QCOMPARE(start.picture, picture);
    QCOMPARE(start.notes.size(), notes);
}

// The sizes of both puzzles a run starts with: the option for one run, the
// child's last choice, the school's default and lock, the sizes offered, and
// values off the ladder falling through to the next file or the designed size.
void SchoolSettingsTest::sizesOfRun_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("school");
    QTest::addColumn<QString>("player");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<QList<int>>("offered");
    QTest::addColumn<bool>("remembered");
    QTest::addColumn<int>("storyPieces");
    QTest::addColumn<QList<int>>("storyOffered");
    QTest::addColumn<int>("notes");

    const QString none;
    const QList<int> pictureLadder = numbers({4, 6, 12, 24, 35});
    const QList<int> storyLadder = numbers({4, 9, 16, 25});
    QTest::newRow("nothing set: the designed sizes, every size offered")
        << QStringList{} << none << none << 35 << pictureLadder << true << 25 << storyLadder << 0;
    QTest::newRow("the child's last choice") << QStringList{} << none << "[General]\npieces=6\nstoryPieces=9\n"
                                             << 6 << pictureLadder << true << 9 << storyLadder << 0;
    QTest::newRow("the school's default where the child chose nothing")
        << QStringList{} << "[General]\npieces=12\nstoryPieces=16\n"
        << none << 12 << pictureLadder << true << 16 << storyLadder << 0;
    QTest::newRow("the child's choice over the school's default")
        << QStringList{} << "[General]\npieces=12\n"
        << "[General]\npieces=4\n"
        << 4 << pictureLadder << true << 25 << storyLadder << 0;
    QTest::newRow("--pieces wins for one run") << QStringList{"--pieces", "6"} << "[General]\npieces=12\n"
                                               << "[General]\npieces=4\n"
                                               << 6 << pictureLadder << true << 25 << storyLadder << 0;
    QTest::newRow("--story-pieces joined") << QStringList{"--story-pieces=4"} << none << "[General]\nstoryPieces=16\n"
                                           << 35 << pictureLadder << true << 4 << storyLadder << 0;
    QTest::newRow("a size off the ladder falls to the school's")
        << QStringList{} << "[General]\npieces=24\n"
        << "[General]\npieces=5\nstoryPieces=35\n"
        << 24 << pictureLadder << true << 25 << storyLadder << 0;
    QTest::newRow("garbage everywhere keeps the designed sizes")
        << QStringList{} << "[General]\npieces=много\n"
        << "[General]\npieces=-4\nstoryPieces=\n"
        << 35 << pictureLadder << true << 25 << storyLadder << 0;
    QTest::newRow("a school's lock beats the child and the option, and offers no choice")
        << QStringList{"--pieces", "35"} << "[General]\npieces[$i]=4\n"
        << "[General]\npieces=24\n"
        << 4 << numbers({4}) << false << 25 << storyLadder << 1;
    QTest::newRow("a locked group locks the sizes at the designed ones")
        << QStringList{} << "[General][$i]\nkiosk=true\n"
        << "[General]\npieces=4\nstoryPieces=4\n"
        << 35 << numbers({35}) << false << 25 << numbers({25}) << 0;
    QTest::newRow("the sizes offered, in order") << QStringList{} << "[General]\npiecesOffered=12,4,6,4\n"
                                                 << "[General]\npieces=6\n"
                                                 << 6 << numbers({4, 6, 12}) << true << 25 << storyLadder << 0;
    QTest::newRow("no size offered is the designed one: the nearest below it")
        << QStringList{} << "[General]\npiecesOffered=4,6\nstoryPiecesOffered=9,16\n"
        << none << 6 << numbers({4, 6}) << true << 16 << numbers({9, 16}) << 0;
    QTest::newRow("a choice below every offered size: the smallest")
        << QStringList{} << "[General]\npiecesOffered=12,24\n"
        << "[General]\npieces=4\n"
        << 12 << numbers({12, 24}) << true << 25 << storyLadder << 0;
    QTest::newRow("the option's size joins the offered ones")
        << QStringList{"--pieces", "24"} << "[General]\npiecesOffered=4,6\n"
        << none << 24 << numbers({4, 6, 24}) << true << 25 << storyLadder << 0;
    QTest::newRow("a damaged list offers every size")
        << QStringList{} << "[General]\npiecesOffered=4,5\nstoryPiecesOffered=6\n"
        << none << 35 << pictureLadder << true << 25 << storyLadder << 0;
    QTest::newRow("one size offered") << QStringList{} << none << "[General]\nstoryPiecesOffered=9\n"
                                      << 35 << pictureLadder << true << 9 << numbers({9}) << 0;
}

void SchoolSettingsTest::sizesOfRun()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, school);
    QFETCH(QString, player);
    QFETCH(int, pieces);
    QFETCH(QList<int>, offered);
    QFETCH(bool, remembered);
    QFETCH(int, storyPieces);
    QFETCH(QList<int>, storyOffered);
    QFETCH(int, notes);

    const Machine machine(player, school);
    const commandline::Request request = commandline::parse(arguments);
    QCOMPARE(request.action, commandline::Action::Play);
    const Start start = resolveStart(request);
    QCOMPARE(start.pictureSize.pieces, pieces);
    QCOMPARE(QList<int>(start.pictureSize.offered.begin(), start.pictureSize.offered.end()), offered);
    QCOMPARE(start.pictureSize.remembered, remembered);
    QCOMPARE(start.storySize.pieces, storyPieces);
    QCOMPARE(QList<int>(start.storySize.offered.begin(), start.storySize.offered.end()), storyOffered);
    QCOMPARE(start.notes.size(), notes);
}

// A child's choice of size goes to their own file and counts at the next
// start; a locked size is never written.
void SchoolSettingsTest::chosenSizeIsRemembered()
{
    const Machine machine(QStringLiteral("[General]\npieces=24\n"), QStringLiteral("[General]\nstoryPieces[$i]=9\n"));
    QVERIFY(settings::setNumber(settings::kPieces, 4));
    QVERIFY(!settings::setNumber(settings::kStoryPieces, 4));
    QVERIFY(machine.playerFile().contains("pieces=4"));
    QVERIFY(!machine.playerFile().contains("storyPieces"));
    const Start start = resolveStart(commandline::parse({}));
    QCOMPARE(start.pictureSize.pieces, 4);
    QCOMPARE(start.storySize.pieces, 9);
}

QTEST_MAIN(SchoolSettingsTest)
#include "test_school_settings.moc"
