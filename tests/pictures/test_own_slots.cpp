// A slot written whole or not at all, and the parent's captions file.
#include "PhotoFixtures.h"
#include "pictures/Captions.h"
#include "pictures/OwnPicture.h"
#include "pictures/SlotWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

using namespace pictures;

namespace {

// Every file below a folder with a digest of its bytes: equal maps, equal folders.
QMap<QString, QByteArray> contents(const QString& folder)
{
    // Keys are paths with the folder's prefix cut off, so two different folders holding the same
    // names and bytes give equal maps. Hidden files and files in subfolders count too.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // mid(folder.size()) keeps the leading slash: for folder …/dog2 the file …/dog2/0.jpg is
        // keyed "/0.jpg", the same key it gets once that folder has been renamed to dog2.
        files.insert(path.mid(folder.size()), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    return files;
}

struct Cut {
    QImage whole;
    QList<QImage> pieces;
};

// Photos of two different sizes give different bytes: the tests build 600 × 800 and 800 × 600
// scenes to tell the old picture from the new.
Cut cutScene(QSize size)
{
    const QImage photo = photofixtures::scene(size);
    Cut cut;
    cut.whole = wholePicture(photo, centredCrop(photo.size()));
    cut.pieces = cutPieces(cut.whole);
    return cut;
}

}  // namespace

class TestOwnSlots : public QObject {
    Q_OBJECT
private slots:
    void init();

    void replacesTheOldPicture();
    void interruptedWriteLeavesTheOldPicture_data();
    void interruptedWriteLeavesTheOldPicture();
    void settlesWhatAnInterruptedSwapLeft_data();
    void settlesWhatAnInterruptedSwapLeft();
    void fileInTheWayIsReported();
    void refusesADoubleSizePictureThatIsNot();
    void removesTheOwnPicture();

    void readsCaptions_data();
    void readsCaptions();
    void refusesDamagedCaptions_data();
    void refusesDamagedCaptions();
    void writesCaptionsInOneStep();
    void judgesACaption_data();
    void judgesACaption();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString slot_;
    QString parent_;
};

// QtTest calls init before every test function, so each one starts in a fresh temporary folder.
// Only its root exists, and neither parent_ nor slot_ is created here, so the first write of a
// test has to make imagin/animal as well.
void TestOwnSlots::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    parent_ = dir_->filePath(QStringLiteral("imagin/animal"));
    slot_ = parent_ + QStringLiteral("/dog2");
}

void TestOwnSlots::replacesTheOldPicture()
{
    const Cut first = cutScene(QSize(600, 800));
    QCOMPARE(writeSlot(slot_, first.whole, first.pieces), QString());
    const auto before = contents(slot_);
    // A slot written whole holds 36 files, the count the later checks expect.
    QCOMPARE(before.size(), 36);
    const Cut second = cutScene(QSize(800, 600));
    QCOMPARE(writeSlot(slot_, second.whole, second.pieces), QString());
    // Still 36 after replacing, so no file of the first picture lingers beside the new ones.
    QCOMPARE(contents(slot_).size(), 36);
    QVERIFY(contents(slot_) != before);
    // Nothing hidden stays beside the slot.
    QCOMPARE(QDir(parent_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("dog2")});
}

void TestOwnSlots::interruptedWriteLeavesTheOldPicture_data()
{
    // The row's value is how many files the write may finish. The callback below answers true
    // while written is below it: for 18 it answers true for 0 to 17 and false at 18.
    QTest::addColumn<int>("after");
    QTest::newRow("after the whole picture") << 1;
    QTest::newRow("half way") << 18;
    QTest::newRow("every file written, not swapped") << 36;
}

// The game reads the slot between the interruption and the next write: it
// must find the old picture whole.
void TestOwnSlots::interruptedWriteLeavesTheOldPicture()
{
    QFETCH(int, after);
    const Cut old = cutScene(QSize(600, 800));
    QCOMPARE(writeSlot(slot_, old.whole, old.pieces), QString());
    const auto before = contents(slot_);

    const Cut fresh = cutScene(QSize(800, 600));
    // The fourth argument is asked, with the count written so far, whether the write may go on. A
    // refusal must make writeSlot return an error.
    const QString error = writeSlot(slot_, fresh.whole, fresh.pieces, [after](int written) { return written < after; });
    QVERIFY(!error.isEmpty());
    // Byte for byte the slot is still the old picture, whichever row stopped the write.
    QCOMPARE(contents(slot_), before);

    // The next write clears what the interruption left and goes through.
    QCOMPARE(writeSlot(slot_, fresh.whole, fresh.pieces), QString());
    QCOMPARE(contents(slot_).size(), 36);
    QVERIFY(contents(slot_) != before);
    // Only dog2 remains in the parent: whatever the interrupted write left beside the slot was
    // cleared by this write.
    QCOMPARE(QDir(parent_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

void TestOwnSlots::settlesWhatAnInterruptedSwapLeft_data()
{
    QTest::addColumn<QStringList>("left");   // folders beside the slot as the crash left them
    QTest::addColumn<QString>("slotHolds");  // whose files the slot holds afterwards; empty: no slot
    QTest::newRow("killed between the renames") << QStringList{".dog2.old", ".dog2.new"} << ".dog2.old";
    QTest::newRow("killed before the old was removed") << QStringList{"dog2", ".dog2.old"} << "dog2";
    QTest::newRow("killed while writing the first") << QStringList{".dog2.new"} << "";
    QTest::newRow("killed while removing") << QStringList{".dog2.gone"} << "";
}

void TestOwnSlots::settlesWhatAnInterruptedSwapLeft()
{
    QFETCH(QStringList, left);
    QFETCH(QString, slotHolds);
    const Cut cut = cutScene(QSize(500, 700));
    QMap<QString, QMap<QString, QByteArray>> written;
    // Each folder is first written as a full slot, so its files are real pictures, and is then
    // trimmed to make it unique.
    for (const QString& name : left) {
        const QString folder = parent_ + QLatin1Char('/') + name;
        QCOMPARE(writeSlot(folder, cut.whole, cut.pieces), QString());
        QFile::remove(folder + QStringLiteral("/7.jpg"));  // each one told apart by what it lacks
        // written.size() is the count before this folder is inserted, so the first folder of a row
        // loses 10.jpg and the second 11.jpg. Two folders of a row never compare equal.
        QFile::remove(folder + QStringLiteral("/%1.jpg").arg(10 + written.size()));
        written.insert(name, contents(folder));
    }
    // settleSlot is given only the slot path and has to find the dot-named folders beside it by
    // itself.
    settleSlot(slot_);
    if (slotHolds.isEmpty())
        QVERIFY(!QFileInfo::exists(slot_));
    else
        QCOMPARE(contents(slot_), written.value(slotHolds));
    // Whatever the row, nothing hidden may remain: only dog2 when a slot is expected, and nothing
    // at all otherwise.
    const QStringList beside = QDir(parent_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(beside, slotHolds.isEmpty() ? QStringList() : QStringList{QStringLiteral("dog2")});
}

// The user's folder where a file stands: nothing can be written, nothing is lost.
void TestOwnSlots::fileInTheWayIsReported()
{
    QVERIFY(QDir().mkpath(dir_->filePath(QStringLiteral("imagin"))));
    // The slot's parent path imagin/animal becomes a plain file, so the slot's parent folder
    // cannot be created.
    QVERIFY(photofixtures::writeFile(parent_, "not a folder"));
    const Cut cut = cutScene(QSize(500, 700));
    const QString error = writeSlot(slot_, cut.whole, cut.pieces);
    // The error must name the path that blocks the write. The lines after it check that the file's
    // bytes are untouched.
    QVERIFY2(error.contains(parent_), qPrintable(error));
    QFile file(parent_);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("not a folder"));
}

// The small picture handed over as the double-size one would be shown
// blurred on the screens that want the sibling: refused, nothing written.
void TestOwnSlots::refusesADoubleSizePictureThatIsNot()
{
    const Cut cut = cutScene(QSize(500, 700));
    // The same single-size whole and pieces are passed again as the double-size set. The refusal
    // has to come before any folder is made, so the slot path does not exist afterwards.
    const QString error = writeSlot(slot_, cut.whole, cut.pieces, TwicePicture{cut.whole, cut.pieces});
    QVERIFY2(error.contains(QStringLiteral("не разрезана")), qPrintable(error));
    QVERIFY(!QFileInfo::exists(slot_));
}

void TestOwnSlots::removesTheOwnPicture()
{
    QCOMPARE(removeSlot(slot_), QString());  // nothing there: nothing to do
    const Cut cut = cutScene(QSize(500, 700));
    QCOMPARE(writeSlot(slot_, cut.whole, cut.pieces), QString());
    QVERIFY(hasOwnPicture(slot_));
    QCOMPARE(removeSlot(slot_), QString());
    QVERIFY(!hasOwnPicture(slot_));
    // The parent folder stays, but empty: removing the slot leaves no hidden or leftover entry in
    // it.
    QCOMPARE(QDir(parent_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TestOwnSlots::readsCaptions_data()
{
    QTest::addColumn<QByteArray>("bytes");  // empty: no file
    QTest::addColumn<QStringList>("lines");
    // A list of kSlots empty strings is what readCaptions gives when there is no caption. Indices
    // start at 0, so index 7 is the eighth slot.
    const QStringList none(kSlots, QString());
    QStringList first = none;
    first[0] = QStringLiteral("Бабушка");
    QStringList firstAndLast = first;
    firstAndLast[7] = QStringLiteral("Наш класс");
    QTest::newRow("no file") << QByteArray() << none;
    QTest::newRow("one line") << QByteArray("Бабушка\n") << first;
    QTest::newRow("no final newline") << QByteArray("Бабушка") << first;
    QTest::newRow("empty lines keep the design") << QByteArray("Бабушка\n\n\n\n\n\n\nНаш класс\n") << firstAndLast;
    // The same layout with a UTF-8 byte order mark and CR LF ends. Both must be stripped to give
    // the same list.
    QTest::newRow("windows line ends, byte order mark") << QByteArray(
        "\xef\xbb\xbf"
        "Бабушка\r\n\r\n\r\n\r\n\r\n\r\n\r\nНаш класс\r\n")
                                                        << firstAndLast;
    QTest::newRow("blanks around") << QByteArray("  Бабушка \n") << first;
}

void TestOwnSlots::readsCaptions()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    const QString file = dir_->filePath(QStringLiteral("captions.txt"));
    // An empty bytes value leaves the file absent. That must read as no captions and no error.
    if (!bytes.isEmpty())
        QVERIFY(photofixtures::writeFile(file, bytes));
    const Captions captions = readCaptions(file);
    QCOMPARE(captions.error, QString());
    QCOMPARE(captions.lines, lines);
}

void TestOwnSlots::refusesDamagedCaptions_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");
    QTest::newRow("not utf-8") << QByteArray("\xc1\xe0\xe1\xf3\xf8\xea\xe0\n") << "UTF-8";
    // The length is given explicitly so that bytes after an embedded zero stay in the array; the
    // const char* constructor alone would stop at the first zero.
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "UTF-8";
    QTest::newRow("control bytes in UTF-8") << QByteArray("Кот\0\0\x01\x02\n", 11) << "в строке 1 не текст";
    QTest::newRow("nine lines") << QByteArray("1\n2\n3\n4\n5\n6\n7\n8\n9\n") << "больше 8 строк";
    QTest::newRow("a caption too long") << QByteArray("Очень длинная подпись под картинкой\n") << "строка 1 длиннее";
    // 5000 bytes with no newline must be refused as a whole file that is too long.
    QTest::newRow("a huge file") << QByteArray(5000, 'a') << "слишком длинный";
}

void TestOwnSlots::refusesDamagedCaptions()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    const QString file = dir_->filePath(QStringLiteral("captions.txt"));
    QVERIFY(photofixtures::writeFile(file, bytes));
    const Captions captions = readCaptions(file);
    QVERIFY2(captions.error.contains(said), qPrintable(captions.error));
    // Every refusal names the file and falls back to all-empty captions, the same result as having
    // no file.
    QVERIFY2(captions.error.contains(file), qPrintable(captions.error));
    QCOMPARE(captions.lines, QStringList(kSlots, QString()));
}

void TestOwnSlots::writesCaptionsInOneStep()
{
    // imagin does not exist yet, so writeCaptions has to create the folder it writes into.
    const QString file = dir_->filePath(QStringLiteral("imagin/captions.txt"));
    QStringList lines(kSlots, QString());
    lines[2] = QStringLiteral("Мой кот");
    QCOMPARE(writeCaptions(file, lines), QString());
    // Reading the written file back must give the very list that was written.
    QCOMPARE(readCaptions(file).lines, lines);
    // With no caption left the file goes, and the game is as before.
    QCOMPARE(writeCaptions(file, QStringList(kSlots, QString())), QString());
    QVERIFY(!QFileInfo::exists(file));
}

void TestOwnSlots::judgesACaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("fits");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("short") << QStringLiteral("Бабушка") << true;
    // Exactly kCaptionLength characters fits and one more is refused, so the limit is inclusive.
    QTest::newRow("exactly the length") << QString(kCaptionLength, QChar(u'ж')) << true;
    QTest::newRow("one too long") << QString(kCaptionLength + 1, QChar(u'ж')) << false;
    QTest::newRow("two lines") << QStringLiteral("Баба\nДеда") << false;
    // Twenty-two characters of placeholders, which is too long. The check at the end requires the
    // message to quote them unchanged rather than filled in as arguments.
    QTest::newRow("placeholders, too long") << QStringLiteral("%1%2%3%1%2%3%1%2%3%1%2") << false;
}

void TestOwnSlots::judgesACaption()
{
    QFETCH(QString, caption);
    QFETCH(bool, fits);
    const QString problem = captionProblem(caption);
    QCOMPARE(problem.isEmpty(), fits);
    // The parent's own text comes back as typed, whatever it holds.
    if (!fits && !caption.contains(QLatin1Char('\n')))
        QVERIFY2(problem.contains(caption), qPrintable(problem));
}

QTEST_GUILESS_MAIN(TestOwnSlots)
#include "test_own_slots.moc"
