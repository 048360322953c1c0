#pragma once

#include <QObject>
#include <QTimer>

// The grown-up's way out of classroom mode: Shift+Ctrl+Escape held for two
// seconds ends the program with status 0. A child pressing keys at random
// rarely holds three at once that long; a short press does nothing, and the
// chord's Escape never reaches the game.
class LeaveChord : public QObject {
    Q_OBJECT
public:
    static constexpr int kHoldMs = 2000;

    LeaveChord();
    // Listens to every key of the application.
    void listen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer hold_;
};
