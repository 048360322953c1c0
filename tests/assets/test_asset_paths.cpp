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
};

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
    QFile::setPermissions(copy, QFile::permissions(QCoreApplication::applicationFilePath()));
    const QString link = dir.filePath(QStringLiteral("ярлык"));
    QVERIFY(QFile::link(copy, link));

    QProcess probe;
    probe.start(link, {QStringLiteral("--print-app-path")});
    QVERIFY(probe.waitForFinished(30000));
    const QString printed = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    QCOMPARE(printed, QFileInfo(folder).canonicalFilePath());
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--print-app-path"))) {
        std::printf("%s\n", assets::appPath().toUtf8().constData());
        return 0;
    }
    AssetPathsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_asset_paths.moc"
