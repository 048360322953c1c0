#include "licence.h"

#include "contenterror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace artgen {

namespace {

QJsonObject readJson(const QString& path)
{
    QFile file(path);
    // An unreadable file, or a document that is not an object, gives an empty object, so missing
    // metadata turns into empty strings below rather than an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

const char kMitText[]
    = "Permission is hereby granted, free of charge, to any person obtaining a copy\n"
      "of this software and associated documentation files (the \"Software\"), to deal\n"
      "in the Software without restriction, including without limitation the rights\n"
      "to use, copy, modify, merge, publish, distribute, sublicense, and/or sell\n"
      "copies of the Software, and to permit persons to whom the Software is\n"
      "furnished to do so, subject to the following conditions:\n"
      "\n"
      "The above copyright notice and this permission notice shall be included in all\n"
      "copies or substantial portions of the Software.\n"
      "\n"
      "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR\n"
      "IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,\n"
      "FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE\n"
      "AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER\n"
      "LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,\n"
      "OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE\n"
      "SOFTWARE.\n";

}  // namespace

QString iconSetLicence(const QString& iconsJsonPath)
{
    const QDir dir = QFileInfo(iconsJsonPath).absoluteDir();
    // Newer packagings put "info" inside icons.json itself; older ones beside it.
    QJsonObject info = readJson(iconsJsonPath).value(QLatin1String("info")).toObject();
    // An empty info block inside icons.json counts as missing, and the info.json file beside it is
    // tried instead.
    if (info.isEmpty())
        info = readJson(dir.filePath(QStringLiteral("info.json")));
    const QJsonObject package = readJson(dir.filePath(QStringLiteral("package.json")));
    const QJsonObject licence = info.value(QLatin1String("license")).toObject();
    const QString spdx = licence.value(QLatin1String("spdx")).toString();
    // Missing metadata also stops here, because an absent id reads as an empty string and the
    // message then shows ''.
    if (spdx != QLatin1String("MIT"))
        throw ContentError(QStringLiteral("%1: the icon set's licence is '%2', not the MIT licence this build ships")
                               .arg(iconsJsonPath, spdx));
    const QString setName = info.value(QLatin1String("name")).toString();
    const QJsonObject author = info.value(QLatin1String("author")).toObject();
    const QString holder = author.value(QLatin1String("name")).toString();

    QString text;
    // Any field absent from the metadata is filled in as empty text.
    text += QStringLiteral("The characters in the pictures of Зернита are drawn from the %1 icon set\n").arg(setName);
    text += QStringLiteral("by %1 (%2),\n").arg(holder, author.value(QLatin1String("url")).toString());
    text += QStringLiteral("as packaged in %1 %2.\n")
                .arg(package.value(QLatin1String("name")).toString(),
                     package.value(QLatin1String("version")).toString());
    text += QStringLiteral("Licence: %1, %2\n\n")
                .arg(licence.value(QLatin1String("title")).toString(), licence.value(QLatin1String("url")).toString());
    text += QStringLiteral("MIT License\n\nCopyright (c) %1.\n\n").arg(holder);
    text += QString::fromLatin1(kMitText);
    return text;
}

}  // namespace artgen
