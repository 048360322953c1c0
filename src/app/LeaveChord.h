#pragma once

#include <QObject>
#include <QTimer>

// The grown-up's way out of classroom mode: Shift+Ctrl+Escape held for two
// seconds ends the program with status 0. A child pressing keys at random
// rarely holds three at once that long; a short press does nothing, and the
// chord's Escape never reaches the game.
//
// A held Escape repeats, and the X server reports each repeat as a release
// and a new press, which Qt does not always tell from real ones: a release
// of Escape ends the hold only when no press follows it within a repeat's
// gap. Shift and Control do not repeat; their release ends it at once.
class LeaveChord : public QObject {
    Q_OBJECT
public:
    static constexpr int kHoldMs = 2000;
    // Longer than the pause between two repeats of a held key (40 ms at the
    // X server's default 25 a second), shorter than a deliberate second press.
    static constexpr int kRepeatGapMs = 150;

    LeaveChord();
    // Listens to every key of the application.
    void listen();
    // Whether the chord is being held, counting to the two seconds.
    bool isHolding() const { return hold_.isActive() || due_; }

signals:
    // Held long enough: the program ends.
    void leave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void held();
    void stop();

    QTimer hold_;
    QTimer gap_;        // runs from a release of Escape until the repeat's press
    bool due_ = false;  // the two seconds passed during a gap
};
