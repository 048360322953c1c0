// The voice's rules with a recorder in place of the speech service: what is
// said when the pointer or the focus rests, F1, M and the remembered choice,
// a screen reader, and the question box that speaks its question.
#include "game/Phrases.h"
#include "toolkit/forms/MessageBox.h"
#include "toolkit/settings/Settings.h"
#include "toolkit/speech/Voice.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>

using toolkit::Voice;

namespace {

// Stands in for the speech service: said keeps every text in order, and stops counts each stop().
class RecordingSpeaker : public toolkit::Speaker {
public:
    void say(const QString& text) override { said.append(text); }
    void stop() override { ++stops; }

    QStringList said;
    int stops = 0;
};

// A voice that speaks into a recorder.
struct Listening {
    // The voice is declared first and built on; it is handed the recorder here, once both members
    // exist.
    Listening() { voice.setSpeaker(&speaker); }
    Voice voice{true};
    RecordingSpeaker speaker;
};

void enter(QWidget* widget)
{
    // The local, window and global points are all (1, 1), inside the widget.
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget)
{
    // A bare Leave event, as Qt sends when the pointer goes away.
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// Four captioned buttons in the active window, as the menu has.
struct Captions {
    // Each button is registered with a lambda that reads its text when called, so whatever caption
    // the button has then is what gets said.
    explicit Captions(Voice& voice)
    {
        auto* layout = new QVBoxLayout(&window);
        for (const QString& caption : {QStringLiteral("Собака"), QStringLiteral("Цветок"),
                                       QStringLiteral("Белый медведь"), QStringLiteral("Желтый цветок")}) {
            auto* button = new QPushButton(caption, &window);
            layout->addWidget(button);
            voice.speakOnRest(button, [button] { return button->text(); });
            buttons.append(button);
        }
        window.show();
        // The window must be active for focus changes and key clicks to reach the buttons.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    QList<QPushButton*> buttons;
};

}  // namespace

class VoiceTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void aQuickPassSaysNothingARestSaysTheCaptionOnce();
    void theFocusRestingSaysItsCaption();
    void f1RepeatsAndMTurnsTheVoiceOffAndOnForTheNextRun();
    void aLockedVoiceStaysAsTheSchoolSetIt();
    void aScreenReaderKeepsTheGameQuiet();
    void theLastWordsBeforeTheServiceAnswersAreSaidWhenItDoes();
    void theSettingFallsBackOnTheSchoolsThenTheGamesDefault_data();
    void theSettingFallsBackOnTheSchoolsThenTheGamesDefault();
    void aQuestionIsSaidInItsSpokenForm();
    void theQuestionBoxAnswersWithPicturesAndRepeats();

private:
    // A folder of each test's own: the settings files of two tests must not
    // share a path, which QSettings would take for the same file.
    std::optional<QTemporaryDir> config_;
};

// Runs before every test function; emplace destroys the previous temporary folder, and that
// deletes its files.
void VoiceTest::init()
{
    config_.emplace();
    QVERIFY(config_->isValid());
    // Both scopes point into the test's own folder: "/user" for the player and "/school" for the
    // system scope.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config_->path() + QStringLiteral("/user"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, config_->path() + QStringLiteral("/school"));
}

// The rest timer of a passing pointer is stopped as it leaves, so the
// caption the pointer stops on is the first one said.
void VoiceTest::aQuickPassSaysNothingARestSaysTheCaptionOnce()
{
    Listening listening;
    auto& [voice, speaker] = listening;
    Captions captions(voice);
    // No event loop runs between these events, so each rest timer is stopped before it can fire.
    for (int k = 0; k < 3; ++k) {
        enter(captions.buttons[k]);
        leave(captions.buttons[k]);
    }
    enter(captions.buttons[3]);
    // QTRY_COMPARE runs the event loop until the timer fires. A list longer than one entry would
    // never match, so any caption said during the pass fails the test.
    QTRY_COMPARE(speaker.said, QStringList{QStringLiteral("Жёлтый цветок")});

    // Moving on the same picture is the same rest; a new one is said.
    QTest::mouseMove(captions.buttons[3], QPoint(5, 5));
    // Entering the same button again adds nothing; only button 1 adds a new caption.
    enter(captions.buttons[3]);
    leave(captions.buttons[3]);
    enter(captions.buttons[1]);
    QTRY_COMPARE(speaker.said, (QStringList{QStringLiteral("Жёлтый цветок"), QStringLiteral("Цветок")}));
}

void VoiceTest::theFocusRestingSaysItsCaption()
{
    Listening listening;
    auto& [voice, speaker] = listening;
    Captions captions(voice);
    // The focus moves on before its rest time is up, so button 0 is never said.
    captions.buttons[0]->setFocus(Qt::TabFocusReason);
    captions.buttons[2]->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(speaker.said, QStringList{QStringLiteral("Белый медведь")});
}

void VoiceTest::f1RepeatsAndMTurnsTheVoiceOffAndOnForTheNextRun()
{
    Listening listening;
    auto& [voice, speaker] = listening;
    Captions captions(voice);
    // The last text said is what F1 repeats.
    voice.say(QStringLiteral("Идём к следующей?"));

    QTest::keyClick(captions.buttons[0], Qt::Key_F1);
    // Two entries: the original text and its repeat.
    QCOMPARE(speaker.said.size(), 2);
    QCOMPARE(speaker.said.last(), QStringLiteral("Идём к следующей?"));

    // M turns the voice off, stops the current speech once, and saves false, which is read back
    // here even though the default passed is true.
    QTest::keyClick(captions.buttons[0], Qt::Key_M);
    QVERIFY(!voice.isOn());
    QCOMPARE(speaker.stops, 1);
    QVERIFY(!toolkit::settings::flag(toolkit::settings::kVoice, true));
    // While the voice is off, neither F1 nor say reaches the speaker.
    QTest::keyClick(captions.buttons[0], Qt::Key_F1);
    voice.say(QStringLiteral("Молодец"));
    QCOMPARE(speaker.said.size(), 2);

    QTest::keyClick(captions.buttons[0], Qt::Key_M);
    QVERIFY(voice.isOn());
    // Turning the voice back on says the spoken form of the voiceOn phrase, and true is saved,
    // overriding the default of false.
    QCOMPARE(speaker.said.last(), game::phrases::voiceOn().spoken);
    QVERIFY(toolkit::settings::flag(toolkit::settings::kVoice, false));

    // A key with Ctrl is somebody else's.
    QTest::keyClick(captions.buttons[0], Qt::Key_M, Qt::ControlModifier);
    QVERIFY(voice.isOn());
}

void VoiceTest::aLockedVoiceStaysAsTheSchoolSetIt()
{
    // A school settings file whose voice key carries the [$i] lock mark; the test expects the
    // player's M to be ignored.
    const QString school = config_->path() + QStringLiteral("/locked");
    QVERIFY(QDir().mkpath(school + QStringLiteral("/zernita")));
    QFile file(school + QStringLiteral("/zernita/zernita.conf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[General]\nvoice[$i]=false\n");
    file.close();
    // The old value is put back afterwards, so later tests read their own settings folders.
    const QByteArray before = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", school.toLocal8Bit());
    {
        RecordingSpeaker speaker;
        Voice voice(false);
        voice.setSpeaker(&speaker);
        Captions captions(voice);
        QTest::keyClick(captions.buttons[0], Qt::Key_M);
        QVERIFY(!voice.isOn());
        // Not even the voiceOn phrase is said.
        QVERIFY(speaker.said.isEmpty());
    }
    qputenv("XDG_CONFIG_DIRS", before);
}

void VoiceTest::aScreenReaderKeepsTheGameQuiet()
{
    Listening listening;
    auto& [voice, speaker] = listening;
    voice.say(QStringLiteral("Собака"));
    // Starting a screen reader stops the speech in progress (stops becomes 1); after that neither
    // say nor repeat reaches the speaker.
    voice.setScreenReaderRunning(true);
    QCOMPARE(speaker.stops, 1);
    voice.say(QStringLiteral("Цветок"));
    voice.repeat();
    QCOMPARE(speaker.said, QStringList{QStringLiteral("Собака")});
    voice.setScreenReaderRunning(false);
    // "Цветок" was remembered while the game was quiet, so once the reader stops, repeat says it.
    voice.repeat();
    QCOMPARE(speaker.said, (QStringList{QStringLiteral("Собака"), QStringLiteral("Цветок")}));
}

void VoiceTest::theLastWordsBeforeTheServiceAnswersAreSaidWhenItDoes()
{
    Voice voice(false);
    voice.say(QStringLiteral("Собака"));
    // By the time the speaker arrives, the pending text is the voiceOn phrase, and only that
    // phrase is delivered.
    voice.setOn(true);  // the service is reached only now
    RecordingSpeaker speaker;
    voice.setSpeaker(&speaker);
    QCOMPARE(speaker.said, QStringList{game::phrases::voiceOn().spoken});
    // Setting the same speaker again does not send the pending text a second time.
    voice.setSpeaker(&speaker);
    QCOMPARE(speaker.said.size(), 1);

    Voice quiet(true);
    // With a screen reader running, nothing pending is delivered.
    quiet.setScreenReaderRunning(true);
    quiet.say(QStringLiteral("Цветок"));
    RecordingSpeaker unheard;
    quiet.setSpeaker(&unheard);
    QVERIFY(unheard.said.isEmpty());
}

void VoiceTest::theSettingFallsBackOnTheSchoolsThenTheGamesDefault_data()
{
    // Empty cells write no file at all, so the key is absent rather than empty.
    QTest::addColumn<QString>("school");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("on");
    QTest::newRow("nothing set: the game's default") << QString() << QString() << true;
    QTest::newRow("the school turns it off") << QStringLiteral("false") << QString() << false;
    QTest::newRow("the player's choice wins") << QStringLiteral("false") << QStringLiteral("true") << true;
    QTest::newRow("the player turned it off") << QString() << QStringLiteral("false") << false;
    // "maybe" is not a boolean and is ignored, so the default of true holds; in the next row the
    // school's "0" reads as false.
    QTest::newRow("garbage is no choice") << QString() << QStringLiteral("maybe") << true;
    QTest::newRow("garbage falls to the school") << QStringLiteral("0") << QStringLiteral("maybe") << false;
}

void VoiceTest::theSettingFallsBackOnTheSchoolsThenTheGamesDefault()
{
    QFETCH(QString, school);
    QFETCH(QString, user);
    QFETCH(bool, on);
    // Writes voice=value into the given scope's zernita.conf, at the paths init gave to QSettings.
    // A failed QVERIFY here only returns from the lambda.
    const auto write = [this](const QString& scope, const QString& value) {
        if (value.isEmpty())
            return;
        QDir().mkpath(config_->path() + scope + QStringLiteral("/zernita"));
        QFile file(config_->path() + scope + QStringLiteral("/zernita/zernita.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nvoice=" + value.toUtf8() + "\n");
    };
    write(QStringLiteral("/school"), school);
    write(QStringLiteral("/user"), user);
    QCOMPARE(toolkit::settings::flag(toolkit::settings::kVoice, true), on);
}

void VoiceTest::aQuestionIsSaidInItsSpokenForm()
{
    Listening listening;
    auto& [voice, speaker] = listening;
    // The answer script returns No without showing a box. Each phrase is asked by its shown text
    // and must be said in its spoken form, in the same order; a question not in the table is said
    // as written.
    toolkit::setAnswerScript([](const toolkit::Question&) { return toolkit::Answer::No; });
    for (const game::Phrase* phrase : game::phrases::all())
        toolkit::ask({phrase->shown, QStringLiteral("Зернита"), toolkit::DefaultButton::No});
    toolkit::ask({QStringLiteral("Вопрос, которого нет в таблице?"), QStringLiteral("Зернита")});
    toolkit::setAnswerScript({});
    QStringList expected;
    for (const game::Phrase* phrase : game::phrases::all())
        expected.append(phrase->spoken);
    expected.append(QStringLiteral("Вопрос, которого нет в таблице?"));
    QCOMPARE(speaker.said, expected);
}

void VoiceTest::theQuestionBoxAnswersWithPicturesAndRepeats()
{
    Listening listening;
    auto& [voice, speaker] = listening;
    QSize yesIcon, noIcon, yesSize;
    QString focused;
    // A zero-delay timer runs once ask's modal box is up and inspects it from inside its event
    // loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        QAbstractButton* no = box->button(QMessageBox::No);
        QVERIFY(!yes->icon().isNull());
        QVERIFY(!no->icon().isNull());
        // actualSize bounded by 256×256 is empty when the icon has nothing to draw.
        yesIcon = yes->icon().actualSize(QSize(256, 256));
        noIcon = no->icon().actualSize(QSize(256, 256));
        yesSize = yes->size();
        // DefaultButton::No makes "Нет" the default, and so the focused button.
        focused = box->defaultButton()->text();
        auto* repeat = box->findChild<QPushButton*>(QStringLiteral("repeatButton"));
        QVERIFY(repeat);
        QVERIFY(!repeat->icon().isNull());
        QCOMPARE(repeat->focusPolicy(), Qt::NoFocus);  // Tab goes from answer to answer
        // Repeat says the question a second time and leaves the box open.
        repeat->click();
        QVERIFY(box->isVisible());
        // Return triggers the default button, so the answer is No.
        QTest::keyClick(box, Qt::Key_Return);
    });
    const toolkit::Answer answer
        = toolkit::ask({game::phrases::cupPictureDone().shown, QStringLiteral("Зернита"), toolkit::DefaultButton::No});
    QCOMPARE(answer, toolkit::Answer::No);
    QCOMPARE(focused, QStringLiteral("Нет"));
    QVERIFY(!yesIcon.isEmpty() && !noIcon.isEmpty());
    // A button at least as large as a puzzle piece.
    QVERIFY2(yesSize.width() >= 64 && yesSize.height() >= 64,
             qPrintable(QStringLiteral("%1 × %2").arg(yesSize.width()).arg(yesSize.height())));
    // QStringList(2, x) holds two copies: one said when the box opened and one from repeat.
    QCOMPARE(speaker.said, QStringList(2, game::phrases::cupPictureDone().spoken));
}

QTEST_MAIN(VoiceTest)
#include "test_voice.moc"
