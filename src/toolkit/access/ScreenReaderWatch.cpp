/*
 * Reports whether a screen reader runs without blocking. start subscribes to PropertiesChanged on
 * the accessibility bus and then asks for ScreenReaderEnabled asynchronously. The initial answer
 * emits changed only when it is true, while later property changes emit both true and false.
 * Without a session bus, start returns at once and nothing is ever emitted.
 */
#include "toolkit/access/ScreenReaderWatch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace toolkit {
namespace {

const QString kService = QStringLiteral("org.a11y.Bus");
const QString kPath = QStringLiteral("/org/a11y/bus");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kStatus = QStringLiteral("org.a11y.Status");
const QString kScreenReader = QStringLiteral("ScreenReaderEnabled");

}  // namespace

void ScreenReaderWatch::start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before the Get is sent, so a change between the query and its answer is not lost.
    bus.connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("Get"));
    get << kStatus << kScreenReader;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (reply.isValid() && reply.value().variant().toBool())
            emit changed(true);
        // The watcher is parented to this object but released here once answered, so it does not
        // linger.
        call->deleteLater();
    });
}

void ScreenReaderWatch::propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
{
    if (interface == kStatus && changed.contains(kScreenReader))
        emit this->changed(changed.value(kScreenReader).toBool());
}

}  // namespace toolkit
