/*
 * End-to-end tests that launch the game on a Desktop, wait for its title window and judge its four
 * buttons from screenshots. looksOf scales the design, normal and highlighted pictures of a button
 * to the button's pixel size. shownLooks compares each button's screen rectangle with them by mean
 * channel difference and reduces the screen to a four-letter string, which waitForLooks polls
 * until it matches or 5 s pass. Each test opens the menu through openMenu and then moves or clicks
 * at points given relative to the window's client top-left.
 */
#include "assets/TreeLayout.h"
#include "e2e/Desktop.h"
#include "files/Picture.h"
#include "toolkit/forms/Twips.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QtTest>

namespace {

// Where the four buttons stand in the window, in twips.
constexpr toolkit::TwipRect kButtons[4] = {
    {720, 3390, 6180, 720},
    {1560, 4245, 6225, 690},
    {4290, 2400, 4125, 690},
    {7185, 5280, 1590, 615},
};

// A corner of the title artwork that no button covers.
constexpr QPoint kBackground(20, 20);

// The tests find the menu by this window title.
const QString kMenuTitle = QStringLiteral("Зернита");

QImage scaled(const QImage& picture, QSize size)
{
    // RGB32 lets difference read each scan line as QRgb values. Ignoring the aspect ratio makes
    // the picture fill the button's rectangle exactly.
    return picture.convertToFormat(QImage::Format_RGB32).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Mean difference per colour channel, 0 to 255.
double difference(const QImage& a, const QImage& b)
{
    // Reads a's width and height for both images, so b must be at least as large as a. Each pixel
    // adds the sum of its three channel differences.
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            sum += qAbs(qRed(lineA[x]) - qRed(lineB[x])) + qAbs(qGreen(lineA[x]) - qGreen(lineB[x]))
                   + qAbs(qBlue(lineA[x]) - qBlue(lineB[x]));
    }
    // For example, two 100×50 images that differ by 3 in every channel give 3×3×5000 / (3×5000) =
    // 3.
    return double(sum) / (3.0 * a.width() * a.height());
}

// What a button may show, as the screen draws it in the button's rectangle.
struct ButtonLooks {
    QImage design;
    QImage normal;
    QImage highlighted;
};

ButtonLooks looksOf(int button)
{
    const QSize size = kButtons[button].pixels().size();
    // The normal picture's name is this prefix followed by the button's one-based digit twice, and
    // the highlighted one uses the digit three times. Button 0 therefore reads "…11.jpg" and
    // "…111.jpg".
    const QString tree = QStringLiteral(ZERNITA_BIN_DIR "/") + layout::relativePath({layout::kIdeaFolder, u"z"});
    const QString digit = QString::number(button + 1);
    QImage design;
    // The design picture is a built-in resource numbered from 0, unlike the one-based file names.
    files::readPicture(QStringLiteral(":/builtin/label%1.pix").arg(button), &design);
    return {scaled(design, size), scaled(QImage(tree + digit.repeated(2) + QStringLiteral(".jpg")), size),
            scaled(QImage(tree + digit.repeated(3) + QStringLiteral(".jpg")), size)};
}

// Per button, which picture the screen shows: 'd' design, 'n' normal,
// 'h' highlighted, '?' none of them.
QString shownLooks(const QImage& screen, QPoint clientTopLeft)
{
    // The design and normal pictures of a button differ by about 5; scaling
    // by another painter leaves well under 1.
    constexpr double kSame = 2.5;
    QString looks;
    for (int k = 0; k < 4; ++k) {
        const ButtonLooks pictures = looksOf(k);
        // The button's window-relative rectangle is moved by the client top-left into screen
        // coordinates.
        const QImage shown = screen.copy(kButtons[k].pixels().translated(clientTopLeft));
        const std::pair<char, const QImage*> candidates[]
            = {{'d', &pictures.design}, {'n', &pictures.normal}, {'h', &pictures.highlighted}};
        char best = '?';
        // Starting at kSame means a candidate counts only when it differs by less than 2.5, and
        // then the closest one wins. If no candidate gets under the limit, the button stays '?'.
        double bestDifference = kSame;
        for (const auto& [mark, picture] : candidates) {
            const double d = difference(shown, *picture);
            if (d < bestDifference) {
                best = mark;
                bestDifference = d;
            }
        }
        looks += QLatin1Char(best);
    }
    return looks;
}

QString waitForLooks(Desktop& desktop, QPoint clientTopLeft, const QString& expected)
{
    QDeadlineTimer deadline(5000);
    QString looks;
    // Polls every 50 ms. It returns the last reading rather than a flag, so a failed QCOMPARE
    // shows what the screen actually showed.
    do {
        looks = shownLooks(desktop.screenshot(), clientTopLeft);
        if (looks == expected)
            break;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return looks;
}

QPoint centreOf(int button)
{
    return kButtons[button].pixels().center();
}

// Starts the game and waits for its title window; 0 when it does not show.
quint64 openMenu(Desktop& desktop)
{
    if (!desktop.isReady())
        return 0;
    if (!desktop.launch())
        return 0;
    const quint64 menu = desktop.waitForWindow(kMenuTitle);
    if (!menu) {
        // Gives an ended program a moment to finish, so that its error output can be read for the
        // warning.
        desktop.process().waitForFinished(1000);
        qWarning() << "no title window on" << desktop.display() << desktop.standardError();
    }
    return menu;
}

}  // namespace

class MenuDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void theButtonUnderThePointerLightsAndTheBackgroundPutsAllBack();
    void exitEndsTheProgramWithStatusZero();
    void assemblePictureOpensThePuzzleWindow();
};

void MenuDesktopTest::theButtonUnderThePointerLightsAndTheBackgroundPutsAllBack()
{
    Desktop desktop;
    const quint64 menu = openMenu(desktop);
    QVERIFY(menu);
    const QPoint client = desktop.geometry(menu).topLeft();
    // Before the pointer moves, every button shows its design lettering.
    QCOMPARE(waitForLooks(desktop, client, QStringLiteral("dddd")), QStringLiteral("dddd"));

    const QString lit[4]
        = {QStringLiteral("hnnn"), QStringLiteral("nhnn"), QStringLiteral("nnhn"), QStringLiteral("nnnh")};
    // After the exit, the walk goes back to button 1. This checks that leaving a lit button puts
    // it back to normal while the next one lights.
    for (int k : {0, 1, 2, 3, 1}) {
        QVERIFY(desktop.moveMouse(client + centreOf(k)));
        QCOMPARE(waitForLooks(desktop, client, lit[k]), lit[k]);
    }
    QVERIFY(desktop.moveMouse(client + kBackground));
    // The background brings all buttons back to normal, not to their design lettering.
    QCOMPARE(waitForLooks(desktop, client, QStringLiteral("nnnn")), QStringLiteral("nnnn"));
}

void MenuDesktopTest::exitEndsTheProgramWithStatusZero()
{
    Desktop desktop;
    const quint64 menu = openMenu(desktop);
    QVERIFY(menu);
    // Button 3 is the exit.
    QVERIFY(desktop.click(desktop.geometry(menu).topLeft() + centreOf(3)));
    int status = -1;
    QVERIFY2(desktop.waitForExit(5000, &status), "the program did not end");
    QCOMPARE(status, 0);
}

void MenuDesktopTest::assemblePictureOpensThePuzzleWindow()
{
    Desktop desktop;
    const quint64 menu = openMenu(desktop);
    QVERIFY(menu);
    // Button 1 opens the puzzle window. The menu must disappear while the program keeps running.
    QVERIFY(desktop.click(desktop.geometry(menu).topLeft() + centreOf(1)));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("Выбери картинку")), "no puzzle window");
    QVERIFY2(desktop.waitForWindowGone(menu), "the menu stayed on the screen");
    QVERIFY2(desktop.process().state() == QProcess::Running, "the program ended");
}

QTEST_GUILESS_MAIN(MenuDesktopTest)
#include "test_menu_desktop.moc"
