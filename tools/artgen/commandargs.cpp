/*
 * Wraps one scene command so that its handler pulls arguments out as it needs them. Positional
 * words are consumed in order from a private copy. Named key=value options are read in place and
 * recorded in used_. After taking all it understands, the handler calls finish, which throws on
 * anything left. Every error goes through fail, which prefixes the scene path, the command's line
 * and its name. The object keeps references to the scene and the command, so both must outlive it.
 */
#include "commandargs.h"

#include "scene.h"

namespace artgen {

CommandArgs::CommandArgs(const Scene& scene, const SceneCommand& cmd)
    : scene_(scene),
      cmd_(cmd),
      positional_(cmd.positional)
{}

void CommandArgs::fail(const QString& what) const
{
    throw ContentError(sourcePlace(scene_.path, cmd_.line) + cmd_.name + QStringLiteral(": ") + what);
}

// Removes the first match wherever it stands, so a flag may come at any position. A repeated flag
// leaves its copy for finish to report.
bool CommandArgs::flag(const QString& word)
{
    const int i = positional_.indexOf(word);
    if (i < 0)
        return false;
    positional_.removeAt(i);
    return true;
}

QString CommandArgs::word()
{
    if (positional_.isEmpty())
        fail(QStringLiteral("a name is missing"));
    return positional_.takeFirst();
}

double CommandArgs::number()
{
    if (positional_.isEmpty())
        fail(QStringLiteral("a number is missing"));
    const QString t = positional_.takeFirst();
    return toNumber(t, t);
}

// Stops at the first token without a comma: "1,2 3,4 close" yields two points and leaves "close".
// A token such as "1,2,3" fails.
QList<QPointF> CommandArgs::points()
{
    QList<QPointF> out;
    while (!positional_.isEmpty() && positional_.first().contains(QLatin1Char(','))) {
        const QString t = positional_.takeFirst();
        const QStringList xy = t.split(QLatin1Char(','));
        if (xy.size() != 2)
            fail(QStringLiteral("'%1' is not a point x,y").arg(t));
        out.append(QPointF(toNumber(xy[0], t), toNumber(xy[1], t)));
    }
    return out;
}

// Does not mark the key as used, so a key that is only tested still fails finish.
bool CommandArgs::has(const QString& key) const
{
    return cmd_.named.contains(key);
}

// Marks the key as used even when it is absent, so finish never reports a key that was asked for.
QString CommandArgs::text(const QString& key, const QString& fallback)
{
    used_.insert(key);
    return cmd_.named.value(key, fallback);
}

double CommandArgs::number(const QString& key, double fallback)
{
    used_.insert(key);
    if (!cmd_.named.contains(key))
        return fallback;
    return toNumber(cmd_.named.value(key), key);
}

// The has check comes first so the error says "key= is missing". The 0 fallback is never returned.
double CommandArgs::requiredNumber(const QString& key)
{
    if (!has(key))
        fail(QStringLiteral("%1= is missing").arg(key));
    return number(key, 0);
}

// "2..5" gives {2, 5}, "3" gives {3, 3}, and an absent key gives {lo, hi}. "1.5..2" splits at
// index 3, the first "..".
QPair<double, double> CommandArgs::range(const QString& key, double lo, double hi)
{
    used_.insert(key);
    if (!cmd_.named.contains(key))
        return {lo, hi};
    const QString v = cmd_.named.value(key);
    const int dots = v.indexOf(QLatin1String(".."));
    if (dots < 0) {
        const double x = toNumber(v, key);
        return {x, x};
    }
    return {toNumber(v.left(dots), key), toNumber(v.mid(dots + 2), key)};
}

QColor CommandArgs::color(const QString& key, const QColor& fallback)
{
    used_.insert(key);
    if (!cmd_.named.contains(key)) {
        if (!fallback.isValid())
            fail(QStringLiteral("%1= is missing").arg(key));
        return fallback;
    }
    return toColor(cmd_.named.value(key));
}

QList<QColor> CommandArgs::colors(const QString& key, const QList<QColor>& fallback)
{
    used_.insert(key);
    if (!cmd_.named.contains(key))
        return fallback;
    QList<QColor> out;
    for (const QString& part : cmd_.named.value(key).split(QLatin1Char(',')))
        out.append(toColor(part));
    return out;
}

QRectF CommandArgs::rect(const QString& key, const QRectF& fallback)
{
    used_.insert(key);
    if (!cmd_.named.contains(key))
        return fallback;
    const QStringList p = cmd_.named.value(key).split(QLatin1Char(','));
    if (p.size() != 4)
        fail(QStringLiteral("%1= wants x,y,w,h").arg(key));
    return QRectF(toNumber(p[0], key), toNumber(p[1], key), toNumber(p[2], key), toNumber(p[3], key));
}

// Positional leftovers are checked before named ones. Because fail throws, only the first problem
// found is reported.
void CommandArgs::finish() const
{
    if (!positional_.isEmpty())
        fail(QStringLiteral("unexpected '%1'").arg(positional_.join(QLatin1Char(' '))));
    for (auto it = cmd_.named.cbegin(); it != cmd_.named.cend(); ++it)
        if (!used_.contains(it.key()))
            fail(QStringLiteral("unknown option %1=").arg(it.key()));
}

// what names the token or key, so the message shows where the bad text came from.
double CommandArgs::toNumber(const QString& t, const QString& what) const
{
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        fail(QStringLiteral("'%1' is not a number (%2)").arg(t, what));
    return v;
}

QColor CommandArgs::toColor(const QString& t) const
{
    const QColor c = QColor::fromString(t);
    if (!c.isValid())
        fail(QStringLiteral("'%1' is not a colour").arg(t));
    return c;
}

}  // namespace artgen
