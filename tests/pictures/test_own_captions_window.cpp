// The choice screen with a parent's captions file: its lines over the
// pictures, the design's captions where it gives none, and a damaged file
// reported like a broken picture.
#include "app/Windows.h"
#include "pictures/Captions.h"
#include "puzzle/ZernitaForm.h"
#include "support/Failures.h"
#include "toolkit/forms/Form.h"
#include "toolkit/forms/WindowNames.h"
#include "toolkit/look/Style.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace toolkit;

class TestOwnCaptionsWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsTheCaptionsGiven_data();
    void showsTheCaptionsGiven();
    void damagedFileEndsTheGameNamingIt();
    void aCaptionOfFullLengthFitsItsFrame();

private:
    QStringList shownCaptions();
    void writeCaptions(const QByteArray& bytes);

    // One temporary directory holds the data home for the whole run; the captions file lives
    // inside it.
    QTemporaryDir dir_;
    QString captionsFile_;
    std::unique_ptr<FormSet> forms_;
};

void TestOwnCaptionsWindow::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Set before anything asks for data locations, so the captions file is sought in the temporary
    // directory and never in the user's own data.
    qputenv("XDG_DATA_HOME", dir_.path().toLocal8Bit());
    // The path the test writes to, derived under dir_/zernita.
    captionsFile_ = pictures::captionsFile(dir_.filePath(QStringLiteral("zernita")));
    // The game's style is applied once before any form is built, so the frames and fonts measured
    // in the last test are the ones the game draws.
    applyStyle(*qApp);
}

void TestOwnCaptionsWindow::init()
{
    // Each row starts with no captions file, so a file written by an earlier row cannot leak into
    // the next.
    QFile::remove(captionsFile_);
    forms_ = std::make_unique<FormSet>();
    // A new FormSet per test, so each test loads the Zernita window from scratch and reads the
    // file as it is now.
    defineWindows(*forms_);
}

void TestOwnCaptionsWindow::cleanup()
{
    forms_.reset();
    // Widgets freed with deleteLater are destroyed now, before the next test builds its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestOwnCaptionsWindow::writeCaptions(const QByteArray& bytes)
{
    // The captions directory does not exist in a fresh temporary directory, so it is made first.
    QVERIFY(QDir().mkpath(QFileInfo(captionsFile_).path()));
    QFile file(captionsFile_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The QFile closes when it goes out of scope, so the bytes are on disk before the window
    // loads.
    file.write(bytes);
}

QStringList TestOwnCaptionsWindow::shownCaptions()
{
    // Loading the form is what reads the captions file; the titles are read after it, one per
    // picture frame.
    Form& z = forms_->named(windows::kZernita);
    z.load();
    QStringList captions;
    for (int i = 0; i < puzzle::kPictures; ++i)
        captions << z.frame(QStringLiteral("picramca1"), i)->title();
    return captions;
}

void TestOwnCaptionsWindow::showsTheCaptionsGiven_data()
{
    QTest::addColumn<QByteArray>("bytes");  // empty: no file
    QTest::addColumn<QStringList>("shown");
    // The captions the design gives, in the order of the frames.
    const QStringList design{"Собака",        "Цветок",  "Белый медведь", "Соцветие",
                             "Желтый цветок", "Собачки", "Пингвины",      "Щенок"};
    QStringList own = design;
    own[0] = QStringLiteral("Бабушка");
    own[2] = QStringLiteral("Наш кот");
    QTest::newRow("no file: the design's") << QByteArray() << design;
    // Lines match frames by position: the empty second line keeps the design's second caption, and
    // the missing lines keep the rest.
    QTest::newRow("first and third") << QByteArray("Бабушка\n\nНаш кот\n") << own;
    // The file exists but holds only a line break, and it shows the same as no file.
    QTest::newRow("empty file") << QByteArray("\n") << design;
}

void TestOwnCaptionsWindow::showsTheCaptionsGiven()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, shown);
    if (!bytes.isEmpty())
        writeCaptions(bytes);
    QCOMPARE(shownCaptions(), shown);
}

void TestOwnCaptionsWindow::damagedFileEndsTheGameNamingIt()
{
    // Bytes that are no text at all.
    writeCaptions(QByteArray("\x89PNG\r\n\x1a\n\0\0", 10));
    // The failure message must name the file's full path, so the parent can find it.
    const QString said = failureOf([&] { shownCaptions(); });
    QVERIFY2(said.contains(captionsFile_), qPrintable(said));
}

// The longest caption the tool takes, in ordinary words, fits over its
// picture in the game's font.
void TestOwnCaptionsWindow::aCaptionOfFullLengthFitsItsFrame()
{
    const QString caption = QStringLiteral("Катя и Маша на речке");
    // The caption is exactly as long as the tool allows, so this measures the worst case.
    QCOMPARE(caption.size(), pictures::kCaptionLength);
    writeCaptions(caption.toUtf8());
    QCOMPARE(shownCaptions().first(), caption);
    QGroupBox* frame = forms_->named(windows::kZernita).frame(QStringLiteral("picramca1"), 0);
    QFont font = frame->font();
    font.setBold(true);  // as the style draws frame titles
    // The frame's width less 8 points on each side is the room the test allows the title.
    const int titleRoom = frame->width() - 2 * 8;
    QVERIFY2(QFontMetrics(font).horizontalAdvance(caption) <= titleRoom,
             qPrintable(QStringLiteral("%1 > %2").arg(QFontMetrics(font).horizontalAdvance(caption)).arg(titleRoom)));
}

QTEST_MAIN(TestOwnCaptionsWindow)
#include "test_own_captions_window.moc"
