#pragma once

#include <QString>

namespace artgen {

// The icon set ships its licence as metadata (info.json beside icons.json:
// title, SPDX id, author, address of the licence), not as a text file; we
// write the licence text out in full from those fields.
QString iconSetLicence(const QString& iconsJsonPath);

}  // namespace artgen
