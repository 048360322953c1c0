#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace toolkit {

// Whether a screen reader runs, as the accessibility bus tells it
// (ScreenReaderEnabled), asked without waiting for the answer.
class ScreenReaderWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void start();

signals:
    void changed(bool running);

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
};

}  // namespace toolkit
