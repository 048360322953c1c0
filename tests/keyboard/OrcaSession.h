#pragma once

#include "e2e/Desktop.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

// The game on a Desktop with the real Orca listening, in a private D-Bus
// session with the accessibility bus (orca_session.sh): what Orca asks the
// speech service to say is written down, each text behind the moment it
// arrived. Everything the session started ends with it.
class OrcaSession {
public:
    struct Utterance {
        qint64 ns = 0;  // since the epoch, as the wall clock counts
        QString text;
    };

    explicit OrcaSession(Desktop& desktop);
    ~OrcaSession();
    OrcaSession(const OrcaSession&) = delete;
    OrcaSession& operator=(const OrcaSession&) = delete;

    // Starts the session and waits until Orca has spoken; false when the
    // session ended first (describe() then says what was missing).
    [[nodiscard]] bool start();

    QList<Utterance> said() const;
    // The first text said after the first `after` ones that holds words, once
    // it is said; a zero-time utterance when nothing like it comes in time or
    // the session ended.
    Utterance waitFor(int after, const QString& words, int timeoutMs = 15000) const;
    // Types keys on the desktop, then waits for words as waitFor() does.
    Utterance typeAndHear(const QStringList& keys, const QString& words, int timeoutMs = 15000);

    // What was said, Orca's last log lines and what the session printed, for
    // a test that did not hear what it waited for.
    QByteArray describe() const;

    static qint64 nowNs();

private:
    Desktop& desktop_;
    QTemporaryDir dir_;
};
