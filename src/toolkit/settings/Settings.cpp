#include "toolkit/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

#include <optional>

namespace toolkit::settings {
namespace {

// Named here rather than through the application's names, which are the
// shown title «Зернита»: the file's place must not change with a caption.
const QString kOrganization = QStringLiteral("zernita");
const QString kApplication = QStringLiteral("zernita");
const QString kLockMark = QStringLiteral("[$i]");

// A settings file is a few lines; a hostile or mistaken huge one is read no further.
constexpr qint64 kMostLockLines = 64 * 1024;

// The school's files, in the order Qt reads them: the first holding a key wins.
QStringList schoolFiles()
{
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    QStringList files;
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        files << QDir::cleanPath(dir) + QStringLiteral("/%1/%2.conf").arg(kOrganization, kApplication);
    return files;
}

// Whether a school's file locks all its keys: `[$i]` before any group, or
// the header `[General][$i]`.
bool locksEverything(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool beforeAnyGroup = true;
    while (!file.atEnd() && file.pos() < kMostLockLines) {
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.compare(QStringLiteral("[General]") + kLockMark, Qt::CaseInsensitive) == 0)
            return true;
        if (beforeAnyGroup && line == kLockMark)
            return true;
        beforeAnyGroup = false;
    }
    return false;
}

struct Lock {
    QVariant value;  // null: locked at the game's default
};

std::optional<Lock> lockOf(const QString& key)
{
    for (const QString& name : schoolFiles()) {
        if (!QFile::exists(name))
            continue;
        const QSettings file(name, QSettings::IniFormat);
        if (file.contains(key + kLockMark))
            return Lock{file.value(key + kLockMark)};
        if (locksEverything(name))
            return Lock{file.value(key)};
    }
    return std::nullopt;
}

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

bool isLocked(const QString& key)
{
    return lockOf(key).has_value();
}

QVariantList candidates(const QString& key)
{
    if (const std::optional<Lock> lock = lockOf(key))
        return lock->value.isNull() ? QVariantList() : QVariantList{lock->value};
    QVariantList values;
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings file(QSettings::NativeFormat, scope, kOrganization, kApplication);
        file.setFallbacksEnabled(false);
        if (file.contains(key))
            values << file.value(key);
    }
    return values;
}

bool flag(const QString& key, bool fallback)
{
    for (const QVariant& value : candidates(key))
        if (const std::optional<bool> truth = truthValue(value))
            return *truth;
    return fallback;
}

std::optional<int> number(const QString& key, int min, int max)
{
    for (const QVariant& value : candidates(key)) {
        bool ok = false;
        const int n = value.toString().trimmed().toInt(&ok);
        if (ok && n >= min && n <= max)
            return n;
    }
    return std::nullopt;
}

std::optional<QString> name(const QString& key)
{
    static const QRegularExpression kName(QStringLiteral("^[A-Za-z0-9_+.-]{1,64}$"));
    for (const QVariant& value : candidates(key)) {
        const QString text = value.toString().trimmed();
        if (kName.match(text).hasMatch())
            return text;
    }
    return std::nullopt;
}

bool setFlag(const QString& key, bool value)
{
    if (isLocked(key))
        return false;
    QSettings file(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication);
    file.setValue(key, value);
    file.sync();
    if (file.status() != QSettings::NoError)
        qWarning("zernita: не удалось сохранить настройку в %s", qPrintable(file.fileName()));
    return true;
}

}  // namespace toolkit::settings
