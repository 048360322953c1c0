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
    // Writes each given text as zernita/zernita.conf under its own temporary folder, then points
    // both the player's and the school's lookups at them; the second school folder is always on
    // XDG_CONFIG_DIRS, even when no file was written into it.
    Machine(const QString& player, const QString& school, const QString& secondSchool = {})
    {
        write(player_.path(), player);
        write(school_.path(), school);
        write(secondSchool_.path(), secondSchool);
        // Native user-scope QSettings files are now read from the player's folder, where write
        // placed zernita/zernita.conf. Neither this path nor XDG_CONFIG_DIRS is put back when the
        // Machine goes away.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, player_.path());
        // The school folders are joined with ':' as XDG_CONFIG_DIRS expects, the first school
        // before the second.
        qputenv("XDG_CONFIG_DIRS", (school_.path() + QLatin1Char(':') + secondSchool_.path()).toLocal8Bit());
    }

    QByteArray playerFile() const
    {
        QFile file(player_.path() + QStringLiteral("/zernita/zernita.conf"));
        // An empty array when no file exists, so contains() is false both for a file without the
        // key and for a file never written.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    static void write(const QString& folder, const QString& text)
    {
        // A null text, such as the data's none, means no file at all; a non-null text, even one
        // with only a group line, is written out.
        if (text.isNull())
            return;
        // QVERIFY here returns only from write; the failure is still recorded against the running
        // case.
        QVERIFY(QDir(folder).mkpath(QStringLiteral("zernita")));
        QFile file(folder + QStringLiteral("/zernita/zernita.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    // Each folder exists from construction and is deleted with the Machine, together with the
    // files in it.
    QTemporaryDir player_, school_, secondSchool_;
};

QList<int> numbers(std::initializer_list<int> list)
{
    // Wraps a braced list in a QList<int> so data rows can stream it into a column, which a bare
    // braced list cannot do.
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
};

void SchoolSettingsTest::lockedOrNot_data()
{
    QTest::addColumn<QString>("school");
    QTest::addColumn<QString>("secondSchool");
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("key");
    // fallback is the default handed to flag, locked is what isLocked must report, and value is
    // what flag must return.
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("value");

    // A null string: Machine writes no file for it.
    const QString none;
    // A plain school value is only a default: the player's false overrides it.
    QTest::newRow("the school's default, the player's choice wins") << "[General]\nfullScreen=true\n"
                                                                    << none << "[General]\nfullScreen=false\n"
                                                                    << "fullScreen" << false << false << false;
    // The player's file lacks fullScreen, so the school's true is used over the fallback false.
    QTest::newRow("the school's default where the player chose nothing") << "[General]\nfullScreen=true\n"
                                                                         << none << "[General]\nvoice=false\n"
                                                                         << "fullScreen" << false << false << true;
    // A [$i] mark on a key in the school file locks that key, and the player's false is ignored.
    QTest::newRow("a locked key beats the player's choice") << "[General]\nfullScreen[$i]=true\n"
                                                            << none << "[General]\nfullScreen=false\n"
                                                            << "fullScreen" << false << true << true;
    QTest::newRow("a locked classroom") << "[General]\nkiosk[$i]=true\n"
                                        << none << "[General]\nkiosk=false\n"
                                        << "kiosk" << false << true << true;
    // The fallback is true here, so the false returned proves the locked value was read.
    QTest::newRow("a lock of false beats the player's true") << "[General]\nvoice[$i]=false\n"
                                                             << none << "[General]\nvoice=true\n"
                                                             << "voice" << true << true << false;
    // Only kiosk carries the mark; fullScreen stays open and the player's false wins.
    QTest::newRow("a lock on one key leaves the others open") << "[General]\nkiosk[$i]=true\nfullScreen=true\n"
                                                              << none << "[General]\nfullScreen=false\n"
                                                              << "fullScreen" << false << false << false;
    // A [$i] after the group header locks every key of that group.
    QTest::newRow("a locked group") << "[General][$i]\nkiosk=true\nfullScreen=true\n"
                                    << none << "[General]\nkiosk=false\nfullScreen=false\n"
                                    << "fullScreen" << false << true << true;
    // voice is not named in the locked group yet is locked all the same; flag returns the fallback
    // true, not the player's false.
    QTest::newRow("a locked group keeps the game's default of a key it does not name")
        << "[General][$i]\nkiosk=true\n"
        << none << "[General]\nvoice=false\n"
        << "voice" << true << true << true;
    // A [$i] line before any group locks the whole file.
    QTest::newRow("a locked file") << "[$i]\n[General]\nkiosk=true\n"
                                   << none << "[General]\nkiosk=false\n"
                                   << "kiosk" << false << true << true;
    QTest::newRow("a comment before the file's lock") << "; школа №5\n[$i]\n[General]\nkiosk=true\n"
                                                      << none << "[General]\nkiosk=false\n"
                                                      << "kiosk" << false << true << true;
    // The same mark after a group has started locks nothing, so the player's false stands.
    QTest::newRow("the file's mark after a group is no lock") << "[General]\nkiosk=true\n[$i]\n"
                                                              << none << "[General]\nkiosk=false\n"
                                                              << "kiosk" << false << false << false;
    // A mark in the player's own file neither locks the key nor is read as a plain kiosk=true: the
    // fallback false comes back.
    QTest::newRow("the player's file cannot lock") << none << none << "[General]\nkiosk[$i]=true\n"
                                                   << "kiosk" << false << false << false;
    // The locked value does not parse as a flag, so the fallback false is returned; the player's
    // true is not consulted.
    QTest::newRow("a damaged locked value keeps the game's default") << "[General]\nkiosk[$i]=perhaps\n"
                                                                     << none << "[General]\nkiosk=true\n"
                                                                     << "kiosk" << false << true << false;
    // The player's value does not parse, so the school's true is used rather than the fallback.
    QTest::newRow("a damaged player's value falls to the school's") << "[General]\nfullScreen=true\n"
                                                                    << none << "[General]\nfullScreen=perhaps\n"
                                                                    << "fullScreen" << false << false << true;
    // The lock in the later folder beats both the first school's plain false and the player's
    // false.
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

    // Built first and kept alive through both checks, since it sets the environment the reads
    // depend on.
    const Machine machine(player, school, secondSchool);
    QCOMPARE(settings::isLocked(key), locked);
    QCOMPARE(settings::flag(key, fallback), value);
}

void SchoolSettingsTest::lockedKeyIsNeverWritten()
{
    const Machine machine(QStringLiteral("[General]\nvoice=false\n"),
                          QStringLiteral("[General]\nfullScreen[$i]=true\n"));
    // Writing a locked key is refused and reported with false.
    QVERIFY(!settings::setFlag(settings::kFullScreen, false));
    // The refusal leaves the player's file without the key, so the lock is not shadowed by a
    // stored copy.
    QVERIFY(!machine.playerFile().contains("fullScreen"));
    // With the fallback false, a true here can only come from the school's lock.
    QVERIFY(settings::flag(settings::kFullScreen, false));
    // An open key is remembered as before.
    QVERIFY(settings::setFlag(settings::kVoice, true));
    QVERIFY(settings::flag(settings::kVoice, false));
}

void SchoolSettingsTest::screenModeFollowsLock()
{
    // One shared object serves both blocks, so state left by the first block carries into the
    // second unless reset.
    toolkit::ScreenMode& mode = toolkit::ScreenMode::current();
    {
        const Machine machine(QStringLiteral("[General]\nfullScreen=false\n"),
                              QStringLiteral("[General]\nfullScreen[$i]=true\n"));
        // Asks for a window for this run; the lock keeps full screen regardless.
        mode.chooseForThisRun(false);
        QVERIFY(mode.isFullScreen());
        mode.toggle();  // F11 changes nothing that is locked
        QVERIFY(mode.isFullScreen());
        // Nothing true was saved to the player's file by the refused change.
        QVERIFY(!machine.playerFile().contains("true"));
    }
    {
        // This school file has a group but no keys, so nothing is locked here.
        const Machine machine(QStringLiteral("[General]\nfullScreen=false\n"), QStringLiteral("[General]\n"));
        // Classroom mode forces full screen although the player's file says false.
        mode.setClassroom(true);
        QVERIFY(mode.isFullScreen());
        mode.toggle();  // F11 does not leave a classroom's full screen
        QVERIFY(mode.isFullScreen());
        QVERIFY(!machine.playerFile().contains("true"));
        mode.setClassroom(false);
        // After classroom mode ends, a windowed choice is honoured again and F11 works as usual.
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
    // notes is the number of notes resolveStart returns; rows where a lock overrides an option
    // expect one.
    QTest::addColumn<int>("notes");

    const QString none;
    const QList<int> all = numbers({1, 2, 3, 4, 5, 6, 7, 8});
    // The Opening values are kept as plain ints, matching the int(start.opening) comparison in
    // startOfRun.
    const int menu = int(Opening::Menu), song = int(Opening::Song), picture = int(Opening::Picture);
    QTest::newRow("nothing chosen") << QStringList{} << none << none << false << all << menu << 0 << 0;
    QTest::newRow("classroom for one run") << QStringList{"--kiosk"} << none << none << true << all << menu << 0 << 0;
    QTest::newRow("classroom from the player's file") << QStringList{} << none << "[General]\nkiosk=true\n"
                                                      << true << all << menu << 0 << 0;
    // The lock beats the player's kiosk=false.
    QTest::newRow("a locked classroom the player turns off") << QStringList{} << "[General]\nkiosk[$i]=true\n"
                                                             << "[General]\nkiosk=false\n"
                                                             << true << all << menu << 0 << 0;
    // A lock of false overrides --kiosk, and the overridden option yields one note.
    QTest::newRow("a school's lock against classroom mode beats the option")
        << QStringList{"--kiosk"} << "[General]\nkiosk[$i]=false\n"
        << none << false << all << menu << 0 << 1;
    QTest::newRow("pictures from the school") << QStringList{} << "[General]\npictures=2,4\n"
                                              << none << false << numbers({2, 4}) << menu << 0 << 0;
    QTest::newRow("one picture from the school") << QStringList{} << "[General]\npictures=6\n"
                                                 << none << false << numbers({6}) << menu << 0 << 0;
    // An option beats an open school setting, and its order, 8 then 1, is kept.
    QTest::newRow("the option's pictures over an open setting")
        << QStringList{"--pictures", "8,1"} << "[General]\npictures=2,4\n"
        << none << false << numbers({8, 1}) << menu << 0 << 0;
    // The locked list wins over both the option and the player's list, with one note for the
    // option.
    QTest::newRow("locked pictures over the option and the player")
        << QStringList{"--pictures", "1"} << "[General]\npictures[$i]=2,4\n"
        << "[General]\npictures=1,2,3\n"
        << false << numbers({2, 4}) << menu << 0 << 1;
    // The player's list holds 99, and the whole list is dropped, not just that number: the result
    // is the school's {3}, not {1}.
    QTest::newRow("a damaged player's list falls to the school's") << QStringList{} << "[General]\npictures=3\n"
                                                                   << "[General]\npictures=1,99\n"
                                                                   << false << numbers({3}) << menu << 0 << 0;
    // With no usable list anywhere, all eight pictures are offered.
    QTest::newRow("a damaged list everywhere offers all") << QStringList{} << "[General]\npictures=кошка\n"
                                                          << none << false << all << menu << 0 << 0;
    QTest::newRow("the song from a file") << QStringList{} << none << "[General]\nstart=song\n"
                                          << false << all << song << 0 << 0;
    // A number as start opens that picture: start=5 gives the Picture opening with picture 5.
    QTest::newRow("a picture from a file") << QStringList{} << "[General]\nstart=5\n"
                                           << none << false << all << picture << 5 << 0;
    // start=9 is not accepted, so the run opens the menu.
    QTest::newRow("a damaged start opens the menu") << QStringList{} << none << "[General]\nstart=9\n"
                                                    << false << all << menu << 0 << 0;
    // The player's start=menu beats the school's open start=song.
    QTest::newRow("the menu chosen over the school's start") << QStringList{} << "[General]\nstart=song\n"
                                                             << "[General]\nstart=menu\n"
                                                             << false << all << menu << 0 << 0;
    QTest::newRow("the option's picture over the file's song")
        << QStringList{"--picture", "3"} << none << "[General]\nstart=song\n"
        << false << all << picture << 3 << 0;
    // Of two opening options, the later one decides: --song after --picture 3 opens the song and
    // leaves picture 0.
    QTest::newRow("the last of picture and song")
        << QStringList{"--picture", "3", "--song"} << none << none << false << all << song << 0 << 0;
    // A locked full screen against --window yields one note.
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

    // Only one school folder is written; the second entry in XDG_CONFIG_DIRS is an empty temporary
    // folder.
    const Machine machine(player, school);
    const commandline::Request request = commandline::parse(arguments);
    // Every row must parse as a request to play before resolveStart is asked.
    QCOMPARE(request.action, commandline::Action::Play);
    const Start start = resolveStart(request);
    QCOMPARE(start.classroom, classroom);
    QCOMPARE(start.pictures, pictures);
    QCOMPARE(int(start.opening), opening);
    QCOMPARE(start.picture, picture);
    QCOMPARE(start.notes.size(), notes);
}

QTEST_MAIN(SchoolSettingsTest)
#include "test_school_settings.moc"
