#pragma once

#include <QString>

// The three windows, by the names the navigation uses.
namespace windows {
inline const QString kOneForm = QStringLiteral("OneForm");
inline const QString kZernita = QStringLiteral("zernita");
inline const QString kCommics = QStringLiteral("Commics");
}  // namespace windows
