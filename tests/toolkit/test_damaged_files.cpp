/*
 * Copies each asset the game reads into a temporary folder, spoils it in the way the row's Damage
 * says, and runs the loader under endingOf, which gives back whether the run failed, its exit
 * status, its report and its standard error. Pictures and the cursor must either load or fail with
 * status 1 and a report naming the copy's path and the row's problem. A bad song must instead
 * leave the media control silent with that problem shown, and the run must end with status 0. Each
 * row's copy lies in a folder named after the test function and data tag, so rows do not share a
 * file.
 */
#include "files/CursorFile.h"
#include "files/Picture.h"
#include "support/DamagedFiles.h"
#include "support/Failures.h"
#include "toolkit/sound/MediaControl.h"

#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Every file of the asset tree may be replaced by hand, so each kind the game
// reads is tried damaged in every way seen: the player is told in Russian,
// naming the file, and the program ends with status 1; a bad song only mutes
// the player control and the game plays on.

namespace {

// Each value is one way writeDamaged spoils a file. None leaves it intact, and Missing writes
// nothing, so the row's fresh folder holds no file at that name.
enum class Damage {
    None,
    Missing,
    Empty,
    Folder,
    Text,
    CutInHalf,
    HalfWithEndMarker,
    Claims4000,
    Claims60000,
    PngNamedJpg,
    Huge,
    PngCursor2048,
    CursorPngCut,
    JunkAfterTheMagic,
    OverTenMinutes,
    Compressed,
};

// 200 × 1024 × 1024 = 209,715,200 bytes, the very count the "200 MB" picture row expects in its
// message.
constexpr qint64 kHugeBytes = 200LL * 1024 * 1024;

QString assetFile(const QString& relative)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + relative;
}

// An unreadable file gives an empty array, which damagedCopy treats as failure, so an unreadable
// or empty asset fails the row.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Decodes the original and encodes it again as PNG. The copy still carries the .jpg name, and the
// "PNG named .jpg" row expects it to load.
QByteArray pngOf(const QByteArray& picture)
{
    return damaged::encoded(QImage::fromData(picture), "PNG");
}

// Writes the original damaged at path; false when it could not.
bool writeDamaged(const QString& path, const QByteArray& original, Damage damage)
{
    using namespace damaged;
    switch (damage) {
    case Damage::None:
        return writeFile(path, original);
    case Damage::Missing:
        return true;
    case Damage::Empty:
        return writeFile(path, {});
    case Damage::Folder:
        // The path itself becomes a directory, so the loader finds a folder where the file should
        // be.
        return QDir().mkpath(path);
    case Damage::Text:
        return writeFile(path, "Здесь была картинка.\n");
    case Damage::CutInHalf:
        return writeFile(path, original.left(original.size() / 2));
    case Damage::HalfWithEndMarker:
        return writeFile(path, halfWithEndMarker(original));
    // The rows expect a claim of 4000 × 4000 to be reported as cut, while 60000 × 60000 is refused
    // as too big with both sides in the message.
    case Damage::Claims4000:
        return writeFile(path, jpegClaiming(original, 4000, 4000));
    case Damage::Claims60000:
        return writeFile(path, jpegClaiming(original, 60000, 60000));
    case Damage::PngNamedJpg:
        return writeFile(path, pngOf(original));
    case Damage::Huge:
        return writeHugeFile(path, original, kHugeBytes);
    case Damage::PngCursor2048:
        return writeFile(path, pngCursor(QSize(2048, 2048)));
    case Damage::CursorPngCut:
        return writeFile(path, pngCursor(QSize(32, 32)).chopped(40));
    case Damage::JunkAfterTheMagic:
        return writeHugeFile(path, QByteArray("RIFF\x10\x27\0\0WAVE", 12) + QByteArray(64, '\x9c'), kHugeBytes);
    case Damage::OverTenMinutes:
        // The file is the claimed 150,000,000 data bytes plus 44 more, 150,000,044 bytes. That is
        // about 143 MiB (150,000,044 / 1,048,576 ≈ 143.05), the "143 МБ" the song row expects.
        return writeHugeFile(path, waveHeader(150'000'000), 150'000'044);
    case Damage::Compressed:
        return writeFile(path, silentWave(4000, {0x55, 2, 44100, 16}));
    }
    // Reached only for a value outside the enum; the caller then gets no path and the row fails.
    return false;
}

// The regex finds two Latin words of three or more letters separated by whitespace. The path is
// removed first because data tags become folder names: in "half, end marker put back" the words
// "end marker" would match even when the report has no English. The text is taken by value, so the
// caller's string is untouched.
bool hasEnglish(QString text, const QString& path)
{
    static const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}\\s+[A-Za-z]{3,}"));
    return text.remove(QDir::toNativeSeparators(path)).contains(english);
}

// The report names the file and the problem, is the line on standard error
// too, and shows no English sentence.
void checkReport(const Ending& ending, const QString& path, const QString& problem)
{
    // Each check prints the text it looked at when it fails, so the log shows the message the
    // player would have seen.
    QVERIFY2(ending.failed(), qPrintable(ending.standardError));
    QCOMPARE(ending.exitStatus, 1);
    QVERIFY2(ending.report.contains(QDir::toNativeSeparators(path)), qPrintable(ending.report));
    QVERIFY2(ending.report.contains(problem), qPrintable(ending.report));
    QVERIFY2(ending.standardError.contains(QStringLiteral("Зернита: ") + ending.report),
             qPrintable(ending.standardError));
    QVERIFY2(!hasEnglish(ending.report, path), qPrintable(ending.report));
}

}  // namespace

// Registers Damage with Qt's type system, which QTest::addColumn<Damage> and QFETCH need.
Q_DECLARE_METATYPE(Damage)

class DamagedFilesTest : public QObject {
    Q_OBJECT
private slots:
    // The four picture functions share one set of rows and differ only in which asset is damaged.
    void piece_data() { addPictureRows(); }
    void piece() { checkPicture(QStringLiteral("imagin/animal/dog1/26.jpg")); }
    void wholePicture_data() { addPictureRows(); }
    void wholePicture() { checkPicture(QStringLiteral("imagin/animal/dog1/0.jpg")); }
    void menuButtonPicture_data() { addPictureRows(); }
    void menuButtonPicture() { checkPicture(QStringLiteral("ideaimg/z11.jpg")); }
    void cupPicture_data() { addPictureRows(); }
    void cupPicture() { checkPicture(QStringLiteral("ideaimg/11.jpg")); }
    void cursor_data();
    void cursor();
    void song_data();
    void song();

private:
    static void addColumns();
    static void addPictureRows();
    void checkPicture(const QString& relative);
    QString damagedCopy(const QString& relative);

    // Holds every row's copy; the folder is removed with the test object.
    QTemporaryDir dir_;
};

void DamagedFilesTest::addColumns()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("problem");  // empty: the file is taken
}

void DamagedFilesTest::addPictureRows()
{
    addColumns();
    QTest::newRow("intact") << Damage::None << "";
    QTest::newRow("PNG named .jpg") << Damage::PngNamedJpg << "";
    QTest::newRow("missing") << Damage::Missing << "файл не найден";
    QTest::newRow("empty") << Damage::Empty << "файл пуст";
    QTest::newRow("a folder") << Damage::Folder << "вместо файла лежит папка";
    QTest::newRow("text") << Damage::Text << "не является картинкой";
    QTest::newRow("cut in half") << Damage::CutInHalf << "обрезан";
    QTest::newRow("half, end marker put back") << Damage::HalfWithEndMarker << "обрезан";
    QTest::newRow("claims 4000 x 4000") << Damage::Claims4000 << "обрезан";
    QTest::newRow("claims 60000 x 60000") << Damage::Claims60000 << "картинка слишком велика (60000 × 60000 точек)";
    QTest::newRow("200 MB") << Damage::Huge << "файл слишком велик для картинки (209715200 байт)";
}

// The original of relative, damaged as the row says, in a folder of the row's
// own under the file's own name.
QString DamagedFilesTest::damagedCopy(const QString& relative)
{
    // QFETCH reads the current row, so this must be called from a test function while a data row
    // runs.
    QFETCH(Damage, damage);
    // Example: the "missing" row of piece gives <dir>/piece/missing/26.jpg.
    const QString folder = dir_.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('/')
                                         + QString::fromLatin1(QTest::currentDataTag()));
    const QString path = folder + QLatin1Char('/') + QFileInfo(relative).fileName();
    const QByteArray original = contentOf(assetFile(relative));
    // Returns an empty path when the asset cannot be read or is empty, or when the folder or the
    // damaged copy cannot be made. Callers check for that empty path.
    if (original.isEmpty() || !QDir().mkpath(folder) || !writeDamaged(path, original, damage))
        return {};
    return path;
}

void DamagedFilesTest::checkPicture(const QString& relative)
{
    QFETCH(QString, problem);
    const QString path = damagedCopy(relative);
    QVERIFY2(!path.isEmpty(), qPrintable(relative));

    // The picture loaded inside the lambda is dropped. For rows that must load, it is loaded again
    // below, in this process, to check that it is not null.
    const Ending ending = endingOf([&] { files::loadPicture(path); });
    if (problem.isEmpty()) {
        QVERIFY2(!ending.failed(), qPrintable(ending.report));
        QCOMPARE(ending.exitStatus, 0);
        QVERIFY(!files::loadPicture(path).isNull());
    } else {
        checkReport(ending, path, problem);
    }
}

void DamagedFilesTest::cursor_data()
{
    addColumns();
    QTest::newRow("intact") << Damage::None << "";
    QTest::newRow("missing") << Damage::Missing << "файл не найден";
    QTest::newRow("empty") << Damage::Empty << "файл курсора пуст";
    QTest::newRow("a folder") << Damage::Folder << "не удаётся прочитать";
    QTest::newRow("text") << Damage::Text << "не является курсором";
    QTest::newRow("cut in half") << Damage::CutInHalf << "файл курсора обрезан";
    QTest::newRow("PNG 2048 x 2048") << Damage::PngCursor2048 << "курсор слишком велик (2048 × 2048 точек";
    QTest::newRow("PNG cut short") << Damage::CursorPngCut << "обрезан";
    QTest::newRow("200 MB") << Damage::Huge << "";  // the cursor at its start is whole
}

void DamagedFilesTest::cursor()
{
    QFETCH(QString, problem);
    const QString path = damagedCopy(QStringLiteral("cursor/h_point.cur"));
    QVERIFY(!path.isEmpty());

    // For the cursor only the way the run ended is checked; no loaded result is inspected.
    const Ending ending = endingOf([&] { files::loadCursor(path); });
    if (problem.isEmpty()) {
        QVERIFY2(!ending.failed(), qPrintable(ending.report));
        QCOMPARE(ending.exitStatus, 0);
    } else {
        checkReport(ending, path, problem);
    }
}

void DamagedFilesTest::song_data()
{
    addColumns();
    QTest::newRow("missing") << Damage::Missing << "не найден";
    QTest::newRow("empty") << Damage::Empty << "не является звуковым файлом WAVE";
    QTest::newRow("a folder") << Damage::Folder << "не читается";
    QTest::newRow("text") << Damage::Text << "не является звуковым файлом WAVE";
    QTest::newRow("cut in half") << Damage::CutInHalf << "обрезан";
    QTest::newRow("200 MB of junk after the magic") << Damage::JunkAfterTheMagic << "слишком велик для песни";
    QTest::newRow("over ten minutes") << Damage::OverTenMinutes << "слишком велик для песни (143 МБ";
    QTest::newRow("compressed") << Damage::Compressed << "неизвестный способ записи звука";
}

void DamagedFilesTest::song()
{
    QFETCH(QString, problem);
    const QString path = damagedCopy(QStringLiteral("ideaimg/3405m.wav"));
    QVERIFY(!path.isEmpty());

    // The control is made in the child, where standard error is caught.
    const Ending ending = endingOf([&] {
        toolkit::MediaControl control;
        control.setDeviceType(QStringLiteral("WaveAudio"));
        control.setFileName(path);
        // Both commands are given, so the checks below see the control after play was asked for on
        // a file that failed to open.
        control.setCommand(QStringLiteral("open"));
        control.setCommand(QStringLiteral("play"));
        QVERIFY(!control.canPlay());
        QVERIFY(!control.isPlaying());
        // The problem must name the copy's path and the row's problem, equal the tooltip, show in
        // the label and leave each tool button disabled.
        QVERIFY2(control.problem().contains(path) && control.problem().contains(problem),
                 qPrintable(control.problem()));
        QVERIFY2(!hasEnglish(control.problem(), path), qPrintable(control.problem()));
        QCOMPARE(control.toolTip(), control.problem());
        QVERIFY(!control.findChild<QLabel*>()->isHidden());
        for (const QToolButton* button : control.findChildren<QToolButton*>())
            QVERIFY2(!button->isEnabled(), qPrintable(button->accessibleName()));
    });
    // Status 0 shows that a bad song did not end the program.
    QVERIFY2(!ending.failed(), qPrintable(ending.report));
    QCOMPARE(ending.exitStatus, 0);
    // The game plays on in silence; the reason is written once.
    QVERIFY2(ending.standardError.count(QStringLiteral("Зернита: ")) == 1, qPrintable(ending.standardError));
    QVERIFY2(ending.standardError.contains(path) && ending.standardError.contains(problem),
             qPrintable(ending.standardError));
}

QTEST_MAIN(DamagedFilesTest)
#include "test_damaged_files.moc"
