// The grown-up's chord of classroom mode, fed the key events an X server
// gives: a held Escape repeats as a release and a new press that Qt may not
// mark as a repeat, and neither may end the count; letting go of any of the
// three keys does.
#include "app/LeaveChord.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

namespace {

const Qt::KeyboardModifiers kChord = Qt::ShiftModifier | Qt::ControlModifier;

// Sends one key event to the widget as the application would deliver it.
bool send(QWidget& to, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool repeat = false)
{
    QKeyEvent event(type, key, modifiers, QString(), repeat);
    return QCoreApplication::sendEvent(&to, &event) && event.isAccepted();
}

}  // namespace

class LeaveChordTest : public QObject {
    Q_OBJECT
private slots:
    void heldThroughRepeatsLeaves_data();
    void heldThroughRepeatsLeaves();
    void lettingGoStopsTheCount_data();
    void lettingGoStopsTheCount();
    void otherKeysPassThrough();
};

void LeaveChordTest::heldThroughRepeatsLeaves_data()
{
    QTest::addColumn<bool>("markedAsRepeats");
    QTest::newRow("repeats Qt recognised") << true;
    QTest::newRow("repeats as plain releases and presses") << false;
}

void LeaveChordTest::heldThroughRepeatsLeaves()
{
    QFETCH(bool, markedAsRepeats);
    QWidget window;
    LeaveChord chord;
    chord.listen();
    QSignalSpy left(&chord, &LeaveChord::leave);
    send(window, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    send(window, QEvent::KeyPress, Qt::Key_Control, kChord);
    send(window, QEvent::KeyPress, Qt::Key_Escape, kChord);
    QVERIFY(chord.isHolding());
    // The server's repeats, until the two seconds are up.
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < 10000) {
        QTest::qWait(40);
        if (!left.isEmpty())
            break;
        send(window, QEvent::KeyRelease, Qt::Key_Escape, kChord, markedAsRepeats);
        send(window, QEvent::KeyPress, Qt::Key_Escape, kChord, markedAsRepeats);
    }
    QCOMPARE(left.size(), 1);
    QVERIFY(!chord.isHolding());
}

void LeaveChordTest::lettingGoStopsTheCount_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Shift") << int(Qt::Key_Shift);
    QTest::newRow("Control") << int(Qt::Key_Control);
}

void LeaveChordTest::lettingGoStopsTheCount()
{
    QFETCH(int, key);
    QWidget window;
    LeaveChord chord;
    chord.listen();
    QSignalSpy left(&chord, &LeaveChord::leave);
    // The chord's Escape is the grown-up's: the game never sees it.
    QVERIFY(send(window, QEvent::KeyPress, Qt::Key_Escape, kChord));
    QVERIFY(chord.isHolding());
    send(window, QEvent::KeyRelease, key, key == Qt::Key_Escape ? kChord : Qt::ShiftModifier);
    // Escape's release waits a repeat's gap for a press that does not come.
    QTRY_VERIFY_WITH_TIMEOUT(!chord.isHolding(), 5000);
    QCOMPARE(left.size(), 0);
}

void LeaveChordTest::otherKeysPassThrough()
{
    QWidget window;
    LeaveChord chord;
    chord.listen();
    for (const auto& [key, modifiers] :
         std::initializer_list<std::pair<int, Qt::KeyboardModifiers>>{{Qt::Key_Escape, Qt::NoModifier},
                                                                      {Qt::Key_Escape, Qt::ShiftModifier},
                                                                      {Qt::Key_Escape, Qt::ControlModifier},
                                                                      {Qt::Key_F4, kChord}}) {
        send(window, QEvent::KeyPress, key, modifiers);
        QVERIFY2(!chord.isHolding(), qPrintable(QKeySequence(key | modifiers).toString()));
    }
}

QTEST_MAIN(LeaveChordTest)
#include "test_leave_chord.moc"
