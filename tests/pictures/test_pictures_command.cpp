// zernita-pictures from the command line, as a school administrator runs it
// on many machines: exit statuses, Russian messages, and the files it leaves
// in the user's folder.
#include "PhotoFixtures.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    // Stays -1, with empty out and err, when the program does not finish within 30 seconds or ends
    // abnormally, so any comparison with an expected status fails.
    int status = -1;
    QString out;
    QString err;
};

// One digest of every file of a folder: equal digests, equal pictures.
QByteArray digestOf(const QString& folder)
{
    // Only the folder's top-level, non-hidden files are hashed, sorted by name, each as its name's
    // UTF-8 bytes followed by its contents. Files that cannot be opened are skipped, and a missing
    // folder gives the digest of nothing.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile file(folder + QLatin1Char('/') + name);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(name.toUtf8() + file.readAll());
    }
    return hash.result();
}

}  // namespace

class TestPicturesCommand : public QObject {
    Q_OBJECT
private slots:
    void init();

    void refusesWhatItCannotDo_data();
    void refusesWhatItCannotDo();
    void setsListsAndResetsASlot();
    void warnsAboutAFlatPhotoAndSavesIt();
    void writesDoubleSizeSiblingsOnlyFromABigEnoughPhoto();
    void reportsAnUnwritableFolder();
    void reportsADamagedCaptionsFile();
    void killedWhileWritingLeavesOneWholePicture_data();
    void killedWhileWritingLeavesOneWholePicture();

private:
    Run run(const QStringList& arguments);
    // set 1 and reset 1 act on this folder, so slot 1 is animal/dog2 under the data home.
    QString slotFolder() const { return dir_->filePath(QStringLiteral("data/zernita/imagin/animal/dog2")); }
    QString captionsFile() const { return dir_->filePath(QStringLiteral("data/zernita/imagin/captions.txt")); }

    std::unique_ptr<QTemporaryDir> dir_;
    QString dataHome_;
    QString photo_;
};

void TestPicturesCommand::init()
{
    // QtTest calls init before each test, so each test gets a fresh temporary folder and an 800 ×
    // 600 JPEG photo saved at quality 95.
    dir_ = std::make_unique<QTemporaryDir>();
    dataHome_ = dir_->filePath(QStringLiteral("data"));
    photo_ = dir_->filePath(QStringLiteral("photo.jpg"));
    QVERIFY(photofixtures::scene(QSize(800, 600)).save(photo_, "JPEG", 95));
}

Run TestPicturesCommand::run(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // XDG_DATA_HOME is pointed into the temporary folder, and the tests look for the program's
    // files there.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome_);
    process.setProcessEnvironment(env);
    // The program's path comes from the ZERNITA_PICTURES macro.
    process.start(QStringLiteral(ZERNITA_PICTURES), arguments);
    Run result;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void TestPicturesCommand::refusesWhatItCannotDo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    const QString photo = QStringLiteral("PHOTO");  // replaced by the test's photo
    // Status 2 marks a malformed command line, and the message then carries the usage text. Status
    // 1 marks a well-formed request that cannot be carried out, such as slot 0 or 9, a crop off
    // the photo or a missing photo.
    QTest::newRow("unknown command") << QStringList{"paint"} << 2 << "Неизвестная команда «paint»";
    QTest::newRow("set without a photo") << QStringList{"set", "1"} << 2 << "нужны номер картинки и фото";
    QTest::newRow("slot not a number") << QStringList{"set", "first", photo} << 2 << "«first» — не число";
    QTest::newRow("slot 0") << QStringList{"set", "0", photo} << 1 << "Картинки с номером 0 нет";
    QTest::newRow("slot 9") << QStringList{"set", "9", photo} << 1 << "Картинки с номером 9 нет";
    QTest::newRow("reset slot 9") << QStringList{"reset", "9"} << 1 << "Картинки с номером 9 нет";
    QTest::newRow("unknown option") << QStringList{"set", "1", photo, "--zoom", "2"} << 2
                                    << "Неизвестный параметр --zoom";
    QTest::newRow("caption without text") << QStringList{"set", "1", photo, "--caption"} << 2 << "После --caption";
    QTest::newRow("caption too long") << QStringList{"set", "1", photo, "--caption", "Бабушка с дедушкой на даче"} << 2
                                      << "длиннее 20 букв";
    QTest::newRow("crop of three numbers")
        << QStringList{"set", "1", photo, "--crop", "1,2,3"} << 2 << "--crop «1,2,3»";
    // The test's photo is 800 × 600, so a crop starting at 5000,5000 lies outside it.
    QTest::newRow("crop outside the photo")
        << QStringList{"set", "1", photo, "--crop", "5000,5000,50,70"} << 1 << "вне фото размером 800 × 600";
    QTest::newRow("missing photo") << QStringList{"set", "1", "/nonexistent/cat.jpg"} << 1
                                   << "«/nonexistent/cat.jpg» не найдено";
    QTest::newRow("list with an argument") << QStringList{"list", "all"} << 2 << "ничего не нужно";
}

// Nothing is written when a command is refused.
void TestPicturesCommand::refusesWhatItCannotDo()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, said);
    arguments.replaceInStrings(QStringLiteral("PHOTO"), photo_);
    const Run result = run(arguments);
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.contains(said), qPrintable(result.err));
    // The usage text must appear exactly when the status is 2, and never with status 1.
    QCOMPARE(result.err.contains(QStringLiteral("Как пользоваться")), status == 2);
    // Not even the imagin folder may exist after a refused command.
    QVERIFY(!QFileInfo::exists(dataHome_ + QStringLiteral("/zernita/imagin")));
}

void TestPicturesCommand::setsListsAndResetsASlot()
{
    // The crop 100,50,300,420 is 300 × 420, the same 5:7 shape as the 320 × 448 that 0.jpg must
    // measure below.
    Run result = run({QStringLiteral("set"), QStringLiteral("1"), photo_, QStringLiteral("--caption"),
                      QStringLiteral("Бабушка"), QStringLiteral("--crop"), QStringLiteral("100,50,300,420")});
    QCOMPARE(result.status, 0);
    QVERIFY2(result.out.contains(QStringLiteral("Картинка 1 «Бабушка» сохранена")), qPrintable(result.out));
    QCOMPARE(QDir(slotFolder()).entryList(QDir::Files).size(), 36);
    QCOMPARE(QImage(slotFolder() + QStringLiteral("/0.jpg")).size(), QSize(320, 448));

    result = run({QStringLiteral("list")});
    QCOMPARE(result.status, 0);
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // list prints one line per slot, 8 in all. Slot 8, never set, still names the game's own
    // picture.
    QCOMPARE(lines.size(), 8);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("1. «Бабушка» — своя картинка")), qPrintable(lines.at(0)));
    QCOMPARE(lines.at(7), QStringLiteral("8. «Щенок» — картинка игры"));

    result = run({QStringLiteral("reset"), QStringLiteral("1")});
    QCOMPARE(result.status, 0);
    // Resetting slot 1 removes its folder and, with the only caption gone, the captions file too.
    // list then shows the game's picture again.
    QVERIFY2(result.out.contains(QStringLiteral("снова «Собака»")), qPrintable(result.out));
    QVERIFY(!QFileInfo::exists(slotFolder()));
    QVERIFY(!QFileInfo::exists(captionsFile()));
    QVERIFY(run({QStringLiteral("list")}).out.startsWith(QStringLiteral("1. «Собака» — картинка игры")));
}

void TestPicturesCommand::warnsAboutAFlatPhotoAndSavesIt()
{
    // A uniform 400 × 560 colour, again 5:7, so the pieces are nearly blank. The program warns but
    // still saves, exits 0 and writes the full 36 files.
    QImage flat(400, 560, QImage::Format_RGB32);
    flat.fill(QColor(90, 140, 200));
    const QString sky = dir_->filePath(QStringLiteral("sky.png"));
    QVERIFY(flat.save(sky));
    const Run result = run({QStringLiteral("set"), QStringLiteral("1"), sky});
    QCOMPARE(result.status, 0);
    QVERIFY2(result.out.contains(QStringLiteral("Внимание: На кусочке 1 почти ничего нет")), qPrintable(result.out));
    QVERIFY2(result.out.contains(QStringLiteral("…и ещё")), qPrintable(result.out));
    QCOMPARE(QDir(slotFolder()).entryList(QDir::Files).size(), 36);
}

// A photo with the pixels for it gives the slot its double-size siblings; a
// small photo set after it leaves none of them behind.
void TestPicturesCommand::writesDoubleSizeSiblingsOnlyFromABigEnoughPhoto()
{
    const QString big = dir_->filePath(QStringLiteral("big.jpg"));
    // A 5:7 frame in this 1400 × 1000 photo can reach 714 × 1000, above the 640 × 896 double-size
    // whole. In the 800 × 600 photo it reaches only about 428 × 600, and the second half of the
    // test relies on that difference.
    QVERIFY(photofixtures::scene(QSize(1400, 1000)).save(big, "JPEG", 95));
    QCOMPARE(run({QStringLiteral("set"), QStringLiteral("1"), big}).status, 0);
    // 72 files, twice the 36 of a plain slot, with @2x files among them such as 0@2x and 35@2x.
    QCOMPARE(QDir(slotFolder()).entryList(QDir::Files).size(), 72);
    QCOMPARE(QImage(slotFolder() + QStringLiteral("/0@2x.jpg")).size(), QSize(640, 896));
    QCOMPARE(QImage(slotFolder() + QStringLiteral("/35@2x.jpg")).size(), QSize(128, 128));

    QCOMPARE(run({QStringLiteral("set"), QStringLiteral("1"), photo_}).status, 0);
    QCOMPARE(QDir(slotFolder()).entryList(QDir::Files).size(), 36);
    // Replacing the picture with the smaller photo leaves no @2x file from the earlier one.
    QCOMPARE(QDir(slotFolder()).entryList({QStringLiteral("*@2x*")}, QDir::Files), QStringList());
}

// The user's data folder is a file: nothing can go there.
void TestPicturesCommand::reportsAnUnwritableFolder()
{
    // dataHome_ itself is made a plain file, so no folder can be created under it.
    QVERIFY(photofixtures::writeFile(dataHome_, "not a folder"));
    const Run result = run({QStringLiteral("set"), QStringLiteral("1"), photo_});
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains(QStringLiteral("Не удалось создать папку")), qPrintable(result.err));
}

void TestPicturesCommand::reportsADamagedCaptionsFile()
{
    QVERIFY(QDir().mkpath(QFileInfo(captionsFile()).path()));
    // The captions file holds bytes that are not valid text. The program must refuse the --caption
    // set before it touches the slot.
    QVERIFY(photofixtures::writeFile(captionsFile(), QByteArray("\xff\xfe\x00\x01", 4)));
    const Run result
        = run({QStringLiteral("set"), QStringLiteral("1"), photo_, QStringLiteral("--caption"), QStringLiteral("Кот")});
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains(captionsFile()), qPrintable(result.err));
    // Refused before the picture: the slot is as it was.
    QVERIFY(!QFileInfo::exists(slotFolder()));
}

void TestPicturesCommand::killedWhileWritingLeavesOneWholePicture_data()
{
    QTest::addColumn<int>("filesWritten");  // the kill comes once the hidden folder holds this many; -1 at once
    QTest::newRow("at once") << -1;
    QTest::newRow("the hidden folder begun") << 0;
    QTest::newRow("half the files written") << 18;
    QTest::newRow("about to swap") << 36;
}

// A school machine switched off while the administrator's script runs: the
// slot holds the old picture or the new one, whole, and the next run goes on.
void TestPicturesCommand::killedWhileWritingLeavesOneWholePicture()
{
    QFETCH(int, filesWritten);
    const QString other = dir_->filePath(QStringLiteral("other.png"));
    // Both pictures are set once beforehand, other first and then photo_. The slot therefore holds
    // photo_ when the interrupted run tries to write other: newPicture is other's digest and
    // oldPicture is photo_'s.
    QVERIFY(photofixtures::scene(QSize(500, 700)).mirrored(true, false).save(other));
    QCOMPARE(run({QStringLiteral("set"), QStringLiteral("1"), other}).status, 0);
    const QByteArray newPicture = digestOf(slotFolder());
    QCOMPARE(run({QStringLiteral("set"), QStringLiteral("1"), photo_}).status, 0);
    const QByteArray oldPicture = digestOf(slotFolder());
    QVERIFY(oldPicture != newPicture);

    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome_);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(ZERNITA_PICTURES), {QStringLiteral("set"), QStringLiteral("1"), other});
    QVERIFY(tool.waitForStarted());
    // This is the staging folder beside the slot, watched to time the kill.
    const QString hidden = QFileInfo(slotFolder()).path() + QStringLiteral("/.dog2.new");
    QDeadlineTimer deadline(20000);
    // Spins until the staging folder holds filesWritten files, the program exits, or 20 seconds
    // pass. With -1 there is no wait, and with 0 it waits only for the folder to appear. If the
    // program finishes first, the kill finds nothing to stop and the slot holds the new picture,
    // which the checks still accept.
    while (filesWritten >= 0 && tool.state() == QProcess::Running && !deadline.hasExpired()
           && !(QFileInfo::exists(hidden) && QDir(hidden).entryList(QDir::Files).size() >= filesWritten))
        QThread::yieldCurrentThread();
    // QProcess::kill ends the program at once, with SIGKILL on Unix, so the program gets no chance
    // to tidy up.
    tool.kill();
    tool.waitForFinished();

    const QByteArray found = digestOf(slotFolder());
    // Either the whole old or the whole new picture passes. Any other digest means the slot mixes
    // files of both.
    QVERIFY2(found == oldPicture || found == newPicture, "the slot holds a mix");
    QCOMPARE(QDir(slotFolder()).entryList(QDir::Files).size(), 36);
    // A normal run afterwards must succeed, end with the new picture and leave nothing but dog2 in
    // the parent, so it clears whatever the kill left.
    QCOMPARE(run({QStringLiteral("set"), QStringLiteral("1"), other}).status, 0);
    QCOMPARE(digestOf(slotFolder()), newPicture);
    QCOMPARE(QDir(QFileInfo(slotFolder()).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("dog2")});
}

QTEST_GUILESS_MAIN(TestPicturesCommand)
#include "test_pictures_command.moc"
