/*
 * Starts the game on a test desktop and checks two things. First, the menu window has its exact
 * size, and a close request ends the program with status 0. Second, for each damaged file in a
 * copy of the game, an error box appears whose text holds the file's native path and the row's
 * expected phrase. Each data row names a file by its layout path, a kind of damage, whether the
 * pointer must move over the menu before the box is awaited, and that phrase.
 */
#include "assets/TreeLayout.h"
#include "e2e/Desktop.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QVERIFY returns from this void helper, so a failed open ends the test step before anything
    // is written.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray read(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The frame header of a baseline JPEG made to claim a picture of 60000 × 60000.
QByteArray withHugeHeader(QByteArray jpeg)
{
    // Looks for the marker of a baseline frame header; a file without one comes back unchanged.
    const int sof = jpeg.indexOf("\xFF\xC0");
    if (sof >= 0) {
        // After the two-byte marker come the two-byte length and the one-byte precision, so the
        // height starts 5 bytes in and the width 7 bytes in. Both are big-endian: 60000 is 0xEA60,
        // written as 0xEA then 0x60.
        for (int at : {sof + 5, sof + 7}) {
            jpeg[at] = char(60000 >> 8);
            jpeg[at + 1] = char(60000 & 0xFF);
        }
    }
    return jpeg;
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void menuOpensAndClosingItEndsTheProgram();
    void brokenFileIsReportedAndEndsTheProgram_data();
    void brokenFileIsReportedAndEndsTheProgram();
};

void StartupTest::menuOpensAndClosingItEndsTheProgram()
{
    Desktop desktop;
    QVERIFY(desktop.isReady());
    QVERIFY(desktop.launch());
    const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"));
    QVERIFY(menu);
    QCOMPARE(desktop.geometry(menu).size(), QSize(598, 397));

    QVERIFY(desktop.closeWindow(menu));
    int status = -1;
    // Status is the program's exit code; waitForExit fails if the program did not end within 5 s.
    QVERIFY(desktop.waitForExit(5000, &status));
    QCOMPARE(status, 0);
}

void StartupTest::brokenFileIsReportedAndEndsTheProgram_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("needsMouseMove");
    QTest::addColumn<QString>("problem");

    const QString cursor = layout::relativePath({layout::kCursorFolder, layout::kHandCursorFile});
    auto button = [](QStringView file) { return layout::relativePath({layout::kIdeaFolder, file}); };
    QTest::newRow("cursor missing") << cursor << "remove" << false << "файл не найден";
    QTest::newRow("cursor truncated") << cursor << "truncate" << false << "обрезан";
    QTest::newRow("cursor garbage") << cursor << "garbage" << false << "не является курсором";
    QTest::newRow("button picture missing") << button(u"z11.jpg") << "remove" << true << "файл не найден";
    QTest::newRow("button picture empty") << button(u"z11.jpg") << "empty" << true << "файл пуст";
    QTest::newRow("button picture garbage") << button(u"z22.jpg") << "garbage" << true << "не является картинкой";
    QTest::newRow("button picture truncated") << button(u"z33.jpg") << "truncate" << true << "обрезан";
    QTest::newRow("button picture huge") << button(u"z44.jpg") << "huge" << true << "слишком велика";
}

void StartupTest::brokenFileIsReportedAndEndsTheProgram()
{
    QFETCH(QString, file);
    QFETCH(QString, damage);
    QFETCH(bool, needsMouseMove);
    QFETCH(QString, problem);

    // Each row works on its own copy of the game, so the damage never touches the game other tests
    // use.
    GameCopy game(QStringLiteral("игра с пробелом"));
    const QString path = game.file(file);
    // Read before the damage, so the truncate and huge cases can build on the whole file, and an
    // empty read shows the path was wrong.
    const QByteArray good = read(path);
    QVERIFY(!good.isEmpty());
    // A damage kind not listed here leaves the file as it was.
    if (damage == "remove")
        QVERIFY(QFile::remove(path));
    else if (damage == "empty")
        write(path, {});
    else if (damage == "garbage")
        write(path, QByteArray(3000, '\x5a'));
    else if (damage == "truncate")
        write(path, good.left(good.size() / 2));
    else if (damage == "huge")
        write(path, withHugeHeader(good));

    Desktop desktop;
    QVERIFY(desktop.isReady());
    QVERIFY(desktop.launch(game.executable()));
    // For these rows the box is only awaited after the pointer has moved twice inside the menu.
    if (needsMouseMove) {
        const quint64 menu = desktop.waitForWindow(QStringLiteral("Зернита"));
        QVERIFY(menu);
        const QRect area = desktop.geometry(menu);
        QVERIFY(desktop.moveMouse(area.topLeft() + QPoint(20, 20)));
        QVERIFY(desktop.moveMouse(area.topLeft() + QPoint(30, 25)));
    }
    QString said;
    // Waits up to 10 s for the box and closes it; said receives its text and is shown on failure.
    QVERIFY2(desktop.dismissErrorBox(10000, &said), qPrintable(said));
    // The message must carry the path with the platform's separators.
    QVERIFY2(said.contains(QDir::toNativeSeparators(path)), qPrintable(said));
    QVERIFY2(said.contains(problem), qPrintable(said));
}

QTEST_GUILESS_MAIN(StartupTest)
#include "test_startup.moc"
