#pragma once

#include <QString>

namespace toolkit::settings {

// The player's choices live in one file, ~/.config/zernita/zernita.conf
// ($XDG_CONFIG_HOME), and a school sets the defaults of every account in
// /etc/xdg/zernita/zernita.conf. A choice nobody made keeps the game's own
// behaviour, the fallback given here.
bool flag(const QString& key, bool fallback);
void setFlag(const QString& key, bool value);

// Whether the game speaks to the player (M toggles it).
inline const QString kVoice = QStringLiteral("voice");
// Whether the windows fill the screen (F11 toggles it).
inline const QString kFullScreen = QStringLiteral("fullScreen");

}  // namespace toolkit::settings
