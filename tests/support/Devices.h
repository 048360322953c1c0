#pragma once

// A test that needs something of the machine (a sound server, a display, the
// accessibility bus, a program the set-up installs) and does not find it.
// On a developer's quick run it is skipped; the test command exports
// ZERNITA_REQUIRE_DEVICES=1, and there it fails with the reason, so that a run
// that played nothing cannot pass as green.

#include <QByteArray>
#include <QString>
#include <QTest>

namespace devices {

inline bool required()
{
    return qEnvironmentVariable("ZERNITA_REQUIRE_DEVICES") == QLatin1String("1");
}

inline QByteArray missing(const QString& reason)
{
    return (required() ? QStringLiteral("needed here (ZERNITA_REQUIRE_DEVICES=1), but missing: ") + reason : reason)
        .toLocal8Bit();
}

}  // namespace devices

// Skips or fails the test function it is written in (QSKIP and QFAIL leave only
// that function) when present is false.
#define REQUIRE_DEVICE(present, reason)                       \
    do {                                                      \
        if (!(present)) {                                     \
            const QByteArray why_ = devices::missing(reason); \
            if (devices::required())                          \
                QFAIL(why_.constData());                      \
            QSKIP(why_.constData());                          \
        }                                                     \
    } while (false)
