/*
 * Reads, checks and writes the parent's caption file. readCaptions opens the file, caps how many
 * bytes it reads, decodes them through utf8Lines, then checks the line count and each trimmed
 * line. Any fault gives all slots empty together with an error. captionProblem applies the same
 * per-line rules to a single caption. writeCaptions removes the file when every line is empty, and
 * otherwise writes the lines joined by \n through QSaveFile.
 */
#include "pictures/Captions.h"

#include "assets/AssetPaths.h"
#include "assets/TreeLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace pictures {
namespace {

bool hasControlCharacter(const QString& text)
{
    // Other_Control covers tab, CR and the other C0 and C1 controls, so for example a lone \r left
    // after the CRLF replacement makes a line count as no text.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

Captions damaged(const QString& file, const QString& why)
{
    // Damage discards every line, not just the bad one: all kSlots entries come back empty.
    return {QStringList(kSlots, QString()), QStringLiteral("Файл подписей «%1» повреждён: %2").arg(file, why)};
}

// The lines of a text, with a byte order mark and Windows line ends
// forgiven; nothing when the bytes are no UTF-8.
std::optional<QStringList> utf8Lines(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // One trailing \n is dropped so that a final newline adds no empty line. E.g. "a\nb\n" gives
    // two lines, and an empty file gives none.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

}  // namespace

QString captionsFile(const QString& folder)
{
    return assets::path(folder, layout::backslashPath({layout::kPictureFolder, layout::kCaptionsFile}));
}

QString captionProblem(const QString& caption)
{
    if (caption.size() > kCaptionLength)
        return QStringLiteral("Подпись «%1» длиннее %2 букв и не поместится над картинкой")
            .arg(caption, QString::number(kCaptionLength));
    if (hasControlCharacter(caption))
        return QStringLiteral("Подпись должна быть одной строкой обычного текста");
    return {};
}

Captions readCaptions(const QString& file)
{
    Captions captions{QStringList(kSlots, QString()), {}};
    QFile in(file);
    if (!in.exists())
        return captions;
    if (!in.open(QIODevice::ReadOnly))
        return {captions.lines, QStringLiteral("Не удалось прочитать файл подписей «%1»").arg(file)};
    // Never more than the limit in memory, whatever lies there.
    const QByteArray bytes = in.read(kMaxCaptionsBytes + 1);
    // Reading one byte past the limit tells a file of exactly 1024 bytes apart from a longer one.
    if (bytes.size() > kMaxCaptionsBytes)
        return damaged(file, QStringLiteral("он слишком длинный"));
    const std::optional<QStringList> lines = utf8Lines(bytes);
    if (!lines)
        return damaged(file, QStringLiteral("это не текст в кодировке UTF-8"));
    if (lines->size() > kSlots)
        return damaged(file, QStringLiteral("в нём больше %1 строк").arg(kSlots));
    for (int i = 0; i < lines->size(); ++i) {
        // Trimmed before the checks, so spaces around a caption neither count toward the length
        // limit nor get stored.
        const QString line = lines->at(i).trimmed();
        if (hasControlCharacter(line))
            return damaged(file, QStringLiteral("в строке %1 не текст").arg(i + 1));
        // size counts UTF-16 units, so a character outside the Basic Multilingual Plane takes two
        // of the 20.
        if (line.size() > kCaptionLength)
            return damaged(file, QStringLiteral("строка %1 длиннее %2 букв").arg(i + 1).arg(kCaptionLength));
        // Slots past the file's last line stay empty; e.g. a three-line file fills slots 0 … 2.
        captions.lines[i] = line;
    }
    return captions;
}

QString writeCaptions(const QString& file, const QStringList& lines)
{
    const bool any = std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) { return !line.isEmpty(); });
    if (!any) {
        if (QFile::exists(file) && !QFile::remove(file))
            return QStringLiteral("Не удалось удалить файл подписей «%1»").arg(file);
        return {};
    }
    if (!QDir().mkpath(QFileInfo(file).path()))
        return QStringLiteral("Не удалось создать папку «%1»").arg(QFileInfo(file).path());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("Не удалось записать файл подписей «%1»").arg(file);
    // The closing \n is the one utf8Lines chops off, so reading this file back gives the same
    // lines, with empty middle lines keeping their slot positions.
    out.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    // QSaveFile remembers a failed write, and commit then refuses to replace the target, so write
    // errors show up here.
    if (!out.commit())
        return QStringLiteral("Не удалось записать файл подписей «%1»: нет места на диске или нет права на запись")
            .arg(file);
    return {};
}

}  // namespace pictures
