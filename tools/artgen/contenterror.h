#pragma once
// Mistakes in the content sources stop the generator with a message the
// person who made them can act on: the file, the line and what is wrong.

#include <QString>

#include <stdexcept>

namespace artgen {

// Any fault in the content files: carries "file:line: what" for the user.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// "file:line: ", the start of a report about that line.
inline QString sourcePlace(const QString& path, int line)
{
    return QStringLiteral("%1:%2: ").arg(path).arg(line);
}

}  // namespace artgen
