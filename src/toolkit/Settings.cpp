#include "toolkit/Settings.h"

#include <QSettings>

#include <optional>

namespace toolkit::settings {
namespace {

// Named here rather than through the application's names, which are the
// shown title «Зернита»: the file's place must not change with a caption.
const QString kOrganization = QStringLiteral("zernita");
const QString kApplication = QStringLiteral("zernita");

// A value the file holds as a truth value, or none: a player's garbage must
// not hide the school's default.
std::optional<bool> truthValue(const QVariant& value)
{
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

}  // namespace

bool flag(const QString& key, bool fallback)
{
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings file(QSettings::NativeFormat, scope, kOrganization, kApplication);
        file.setFallbacksEnabled(false);
        if (const std::optional<bool> value = truthValue(file.value(key)))
            return *value;
    }
    return fallback;
}

void setFlag(const QString& key, bool value)
{
    QSettings file(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication);
    file.setValue(key, value);
    file.sync();
    if (file.status() != QSettings::NoError)
        qWarning("zernita: не удалось сохранить настройку в %s", qPrintable(file.fileName()));
}

}  // namespace toolkit::settings
