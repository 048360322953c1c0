/*
 * Turns an Iconify-style JSON set into standalone SVG documents. load must succeed before any
 * lookup. It keeps the icons and aliases objects and the set's default box size. svg then resolves
 * a name against them, following alias parents down to a real icon and folding their flips,
 * rotations and box overrides into a transform wrapped around the body. IconLibrary only hands
 * back prepared SVG bytes by name.
 */
#include "iconset.h"

#include <QFile>
#include <QJsonDocument>

namespace artgen {

// error must point to a string; each failure writes a message into it and returns false.
bool IconSet::load(const QString& iconsJsonPath, QString* error)
{
    QFile file(iconsJsonPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the icon set %1: %2").arg(iconsJsonPath, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A valid JSON array is rejected as well, because only an object can hold the sections read
    // below.
    if (doc.isNull() || !doc.isObject()) {
        *error = QStringLiteral("%1 is not an icon set: %2").arg(iconsJsonPath, parseError.errorString());
        return false;
    }
    const QJsonObject root = doc.object();
    icons_ = root.value(QLatin1String("icons")).toObject();
    aliases_ = root.value(QLatin1String("aliases")).toObject();
    // Iconify's default box is 16 × 16 when the set does not say otherwise.
    width_ = root.value(QLatin1String("width")).toInt(16);
    height_ = root.value(QLatin1String("height")).toInt(16);
    if (icons_.isEmpty()) {
        *error = QStringLiteral("%1 holds no icons").arg(iconsJsonPath);
        return false;
    }
    return true;
}

bool IconSet::contains(const QString& name) const
{
    // This is true for an alias even when its parent chain is broken; svg then returns an empty
    // result.
    return icons_.contains(name) || aliases_.contains(name);
}

QByteArray IconSet::svg(const QString& name) const
{
    // Follow aliases down to a real icon, collecting the flips on the way.
    QString current = name;
    bool hFlip = false;
    bool vFlip = false;
    int rotate = 0;
    QJsonObject overrides;
    // At most eight alias hops are followed; a longer or circular chain ends on a name that is not
    // an icon and yields an empty document.
    for (int depth = 0; depth < 8 && !icons_.contains(current); ++depth) {
        const QJsonObject alias = aliases_.value(current).toObject();
        if (alias.isEmpty())
            return {};
        // Flips toggle, so two hFlips along the chain cancel; rotations add up in quarter turns.
        hFlip ^= alias.value(QLatin1String("hFlip")).toBool();
        vFlip ^= alias.value(QLatin1String("vFlip")).toBool();
        rotate += alias.value(QLatin1String("rotate")).toInt();
        // The alias nearest to the requested name wins, because a key that is already set is never
        // overwritten by a parent.
        for (const char* key : {"left", "top", "width", "height"})
            if (!overrides.contains(QLatin1String(key)) && alias.contains(QLatin1String(key)))
                overrides.insert(QLatin1String(key), alias.value(QLatin1String(key)));
        current = alias.value(QLatin1String("parent")).toString();
    }
    const QJsonObject icon = icons_.value(current).toObject();
    if (icon.isEmpty())
        return {};
    hFlip ^= icon.value(QLatin1String("hFlip")).toBool();
    vFlip ^= icon.value(QLatin1String("vFlip")).toBool();
    rotate += icon.value(QLatin1String("rotate")).toInt();

    // Alias overrides take precedence over the icon's own box, which in turn takes precedence over
    // the set's default.
    auto field = [&](const char* key, int fallback) {
        const QLatin1String k(key);
        if (overrides.contains(k))
            return overrides.value(k).toDouble();
        return icon.value(k).toDouble(fallback);
    };
    const double left = field("left", 0);
    const double top = field("top", 0);
    const double width = field("width", width_);
    const double height = field("height", height_);

    QByteArray body = icon.value(QLatin1String("body")).toString().toUtf8();
    QStringList transforms;
    const double cx = left + width / 2;
    const double cy = top + height / 2;
    // The flip is made about the box centre: with a box of 0 0 36 36, cx = 18, and hFlip maps x to
    // 36 - x.
    if (hFlip || vFlip)
        transforms << QStringLiteral("translate(%1 %2) scale(%3 %4) translate(%5 %6)")
                          .arg(cx)
                          .arg(cy)
                          .arg(hFlip ? -1 : 1)
                          .arg(vFlip ? -1 : 1)
                          .arg(-cx)
                          .arg(-cy);
    // Only the remainder counts, so rotate 5 becomes one quarter turn, 90° about the centre.
    // Because it is listed after the flip, the rotation acts on the body first.
    if (rotate % 4)
        transforms << QStringLiteral("rotate(%1 %2 %3)").arg((rotate % 4) * 90).arg(cx).arg(cy);
    if (!transforms.isEmpty())
        body = "<g transform=\"" + transforms.join(QLatin1Char(' ')).toUtf8() + "\">" + body + "</g>";

    // The width and height equal the box size, so the document's natural size is in the set's own
    // units.
    const QByteArray box = QStringLiteral("%1 %2 %3 %4").arg(left).arg(top).arg(width).arg(height).toUtf8();
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"" + box
           + "\" width=\"" + QByteArray::number(width) + "\" height=\"" + QByteArray::number(height) + "\">" + body
           + "</svg>";
}

const QByteArray* IconLibrary::document(const QString& name) const
{
    auto it = documents_.constFind(name);
    // The pointer aims into the library's own hash and is null for any name the library was not
    // built with.
    return it == documents_.cend() ? nullptr : &it.value();
}

}  // namespace artgen
