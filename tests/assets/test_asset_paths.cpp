/*
 * Checks how the assets functions build file names and this system's paths from
 * backslash-separated asset paths, find the real folder of the running executable, and choose
 * between the user's folder, the executable's folder and the installed share tree when locating a
 * file and its @2x sibling. Prefix lays out such a tree in a temporary folder with a blank and
 * Cyrillic letters in its name, put creates empty files in it, and each case compares locate's
 * answer with the path built for the place it expects. main doubles as a probe: given
 * --print-app-path it prints assets::appPath and exits, which lets a copy of this executable
 * started through a link report what it found.
 */
#include "assets/AssetPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class AssetPathsTest : public QObject {
    Q_OBJECT
private slots:
    void fileNames_data();
    void fileNames();
    void relativePathsUseThisSystemsSeparator();
    void appPathIsTheExecutablesFolder();
    void appPathResolvesLinksAndOddFolderNames();
    void lookupOrder_data();
    void lookupOrder();
    void twiceSiblings_data();
    void twiceSiblings();
    void userFolderFollowsXdgDataHome();
    void pathsFromTheExecutablesFolderAreLookedUp();
};

namespace {

// An installed prefix: the executable's folder lib/zernita, the installed
// tree share/zernita beside it, and a user's folder of its own.
struct Prefix {
    // Declared first because the three path members are initialised from it, and members are
    // initialised in declaration order.
    QTemporaryDir root;
    QString appPath = root.filePath(QStringLiteral("Моя папка/lib/zernita"));
    QString installed = root.filePath(QStringLiteral("Моя папка/share/zernita"));
    QString user = root.filePath(QStringLiteral("home/.local/share/zernita"));

    QString folder(const QString& place) const
    {
        // Anything other than "user" or "beside" maps to the installed folder.
        return place == QLatin1String("user") ? user : place == QLatin1String("beside") ? appPath : installed;
    }
};

// Written with backslashes and a leading one; assets::path turns them into this system's
// separators.
const QString kRelative = QStringLiteral("\\imagin\\animal\\dog2\\7.jpg");

void put(const QString& file)
{
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QFile out(file);
    // The file is left empty: the cases depend only on where it exists.
    QVERIFY(out.open(QIODevice::WriteOnly));
}

}  // namespace

void AssetPathsTest::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole picture") << assets::pieceFileName(0) << "0.jpg";
    QTest::newRow("piece 1") << assets::pieceFileName(1) << "1.jpg";
    QTest::newRow("piece 10") << assets::pieceFileName(10) << "10.jpg";
    QTest::newRow("piece 35") << assets::pieceFileName(35) << "35.jpg";
    QTest::newRow("cup stage 1") << assets::cupStageFileName(1) << "11.jpg";
    QTest::newRow("cup stage 9") << assets::cupStageFileName(9) << "99.jpg";
    // Each stage number is written twice: stage 1 is "11.jpg", and stage 10 is "1010.jpg", not
    // "1100.jpg".
    QTest::newRow("cup stage 10") << assets::cupStageFileName(10) << "1010.jpg";
    QTest::newRow("number text 7") << assets::numberText(7) << "7";
    QTest::newRow("number text 1010") << assets::numberText(1010) << "1010";
}

void AssetPathsTest::fileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(name, expected);
}

void AssetPathsTest::relativePathsUseThisSystemsSeparator()
{
    // Backslashes become '/', the leading one joins the folder without a doubled separator, and
    // the trailing one is kept.
    QCOMPARE(assets::path(QStringLiteral("/игры/Зернита"), QStringLiteral("\\kroko\\img10\\")),
             QStringLiteral("/игры/Зернита/kroko/img10/"));
    QCOMPARE(assets::path(QStringLiteral("/a b"), QStringLiteral("\\cursor\\h_point.cur")),
             QStringLiteral("/a b/cursor/h_point.cur"));
    // Letter case is kept as written.
    QCOMPARE(assets::path(QStringLiteral("/x"), QStringLiteral("\\ideaimg\\Z11.JPG")),
             QStringLiteral("/x/ideaimg/Z11.JPG"));
}

void AssetPathsTest::appPathIsTheExecutablesFolder()
{
    const QString path = assets::appPath();
    // Compared with the canonical path, so links and relative parts in how the test was started do
    // not matter.
    QCOMPARE(path, QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath());
    QVERIFY(!path.endsWith(QLatin1Char('/')));
}

// The program may be started through a link, from a folder with blanks and
// Cyrillic letters: the tree is found beside the real executable all the same.
void AssetPathsTest::appPathResolvesLinksAndOddFolderNames()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Мои игры/папка с пробелом"));
    QVERIFY(QDir().mkpath(folder));
    const QString copy = folder + QStringLiteral("/probe");
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    // The copy takes the original's permissions so it can be started as a program.
    QFile::setPermissions(copy, QFile::permissions(QCoreApplication::applicationFilePath()));
    // The link lives in another folder, so a path taken from the link instead of the real file
    // would not match.
    const QString link = dir.filePath(QStringLiteral("ярлык"));
    QVERIFY(QFile::link(copy, link));

    QProcess probe;
    probe.start(link, {QStringLiteral("--print-app-path")});
    QVERIFY(probe.waitForFinished(30000));
    const QString printed = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    // The expected folder is canonicalised too, so links inside the temporary folder's own path do
    // not cause a mismatch.
    QCOMPARE(printed, QFileInfo(folder).canonicalFilePath());
}

void AssetPathsTest::lookupOrder_data()
{
    QTest::addColumn<QStringList>("holders");
    QTest::addColumn<bool>("userFolderExists");
    QTest::addColumn<QString>("expected");

    QTest::newRow("only installed") << QStringList{"installed"} << true << "installed";
    QTest::newRow("only installed, no user folder") << QStringList{"installed"} << false << "installed";
    QTest::newRow("only beside the executable") << QStringList{"beside"} << true << "beside";
    QTest::newRow("only in the user folder") << QStringList{"user"} << true << "user";
    QTest::newRow("user copy over installed") << QStringList{"user", "installed"} << true << "user";
    QTest::newRow("user copy over beside") << QStringList{"user", "beside"} << true << "user";
    // With no user folder, the copy beside the executable is chosen over the installed one.
    QTest::newRow("beside over installed") << QStringList{"beside", "installed"} << false << "beside";
    // A missing file is reported with the first place tried.
    QTest::newRow("missing, user folder first") << QStringList{} << true << "user";
    // Without a user folder, the first place searched is beside the executable, so a missing user
    // folder is left out of the search.
    QTest::newRow("missing, no user folder") << QStringList{} << false << "beside";
}

void AssetPathsTest::lookupOrder()
{
    QFETCH(QStringList, holders);
    QFETCH(bool, userFolderExists);
    QFETCH(QString, expected);

    Prefix prefix;
    QVERIFY(QDir().mkpath(prefix.appPath));
    QVERIFY(QDir().mkpath(prefix.installed));
    if (userFolderExists)
        QVERIFY(QDir().mkpath(prefix.user));
    for (const QString& place : holders)
        put(assets::path(prefix.folder(place), kRelative));

    // The search order comes from the executable's folder and the user folder alone; the installed
    // tree is found from these.
    const QStringList folders = assets::searchFolders(prefix.appPath, prefix.user);
    QCOMPARE(assets::locate(folders, kRelative), assets::path(prefix.folder(expected), kRelative));
}

void AssetPathsTest::twiceSiblings_data()
{
    QTest::addColumn<QStringList>("holders");
    QTest::addColumn<QStringList>("twiceHolders");
    QTest::addColumn<QString>("expected");  // the folder of the sibling, or empty

    QTest::newRow("installed pair") << QStringList{"installed"} << QStringList{"installed"} << "installed";
    QTest::newRow("no sibling") << QStringList{"installed"} << QStringList{} << "";
    // A parent's own 0.jpg wins the look-up; the installed 0@2x.jpg shows
    // the designed picture and must not cover it.
    QTest::newRow("user picture, installed sibling")
        << QStringList{"user", "installed"} << QStringList{"installed"} << "";
    QTest::newRow("user pair") << QStringList{"user", "installed"} << QStringList{"user", "installed"} << "user";
    // A sibling alone does not make a file win.
    QTest::newRow("sibling only in the user folder") << QStringList{"installed"} << QStringList{"user"} << "";
}

void AssetPathsTest::twiceSiblings()
{
    QFETCH(QStringList, holders);
    QFETCH(QStringList, twiceHolders);
    QFETCH(QString, expected);

    Prefix prefix;
    // All three folders exist in every row, so each result depends only on which files were put
    // where.
    for (const char* place : {"user", "beside", "installed"})
        QVERIFY(QDir().mkpath(prefix.folder(QLatin1String(place))));
    const QString twiceRelative = QStringLiteral("\\imagin\\animal\\dog2\\7@2x.jpg");
    for (const QString& place : holders)
        put(assets::path(prefix.folder(place), kRelative));
    for (const QString& place : twiceHolders)
        put(assets::path(prefix.folder(place), twiceRelative));

    const QString won = assets::locate(assets::searchFolders(prefix.appPath, prefix.user), kRelative);
    // A sibling counts only from the folder whose 7.jpg won; otherwise an empty QString is
    // expected.
    QCOMPARE(assets::twiceSibling(won),
             expected.isEmpty() ? QString() : assets::path(prefix.folder(expected), twiceRelative));
    // The only dot is in a folder name, so the file has no extension and no @2x name is formed.
    QCOMPARE(assets::twiceName(QStringLiteral("/a.b/cursor")), QString());
    QCOMPARE(assets::twiceName(QStringLiteral("/a/h_point.cur")), QStringLiteral("/a/h_point@2x.cur"));
}

void AssetPathsTest::userFolderFollowsXdgDataHome()
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/данные учителя");
    const QString folder = assets::userFolder();
    // Restored before the comparison, since a failing QCOMPARE returns at once and would skip the
    // restore.
    qputenv("XDG_DATA_HOME", saved);
    // The user folder is zernita inside XDG_DATA_HOME, blanks and Cyrillic letters kept as given.
    QCOMPARE(folder, QStringLiteral("/tmp/данные учителя/zernita"));
}

// The windows form paths from the executable's folder; what they read is the
// user's copy where there is one and the tree beside the executable otherwise.
void AssetPathsTest::pathsFromTheExecutablesFolderAreLookedUp()
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    // The user's own copy, at zernita/ideaimg/z11.jpg inside the new XDG_DATA_HOME.
    const QString own = assets::path(home.filePath(QStringLiteral("zernita")), QStringLiteral("\\ideaimg\\z11.jpg"));
    put(own);

    const QString app = assets::appPath();
    // A path under the executable's folder that has a user copy is redirected to that copy.
    QCOMPARE(assets::locate(assets::path(app, QStringLiteral("\\ideaimg\\z11.jpg"))), own);
    // z22.jpg has no user copy, so the path under the executable's folder comes back as given.
    QCOMPARE(assets::locate(assets::path(app, QStringLiteral("\\ideaimg\\z22.jpg"))),
             assets::path(app, QStringLiteral("\\ideaimg\\z22.jpg")));
    // A tree elsewhere, such as a test's damaged copy, is read where it lies.
    QCOMPARE(assets::locate(QStringLiteral("/elsewhere/ideaimg/z11.jpg")),
             QStringLiteral("/elsewhere/ideaimg/z11.jpg"));
    // The folder name only begins with the executable's folder name, so it is not treated as under
    // it and is returned unchanged.
    QCOMPARE(assets::locate(app + QStringLiteral("-copy/ideaimg/z11.jpg")),
             app + QStringLiteral("-copy/ideaimg/z11.jpg"));
}

int main(int argc, char** argv)
{
    // The application object is built before appPath is asked, in the probe run as in the test
    // run.
    QCoreApplication app(argc, argv);
    // The probe option is checked before any test runs, so a probe run prints one line and exits
    // with 0.
    if (app.arguments().contains(QStringLiteral("--print-app-path"))) {
        // Printed as UTF-8, so the test reads a Cyrillic path back correctly with fromUtf8.
        std::printf("%s\n", assets::appPath().toUtf8().constData());
        return 0;
    }
    AssetPathsTest test;
    // argc and argv are passed on, so the usual QTest command-line options still work here.
    return QTest::qExec(&test, argc, argv);
}

#include "test_asset_paths.moc"
