#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace toolkit::settings {

// The player's choices live in one file, ~/.config/zernita/zernita.conf
// ($XDG_CONFIG_HOME), and a school sets the defaults of every account in
// /etc/xdg/zernita/zernita.conf (each folder of $XDG_CONFIG_DIRS, the first
// one winning). A choice nobody made keeps the game's own behaviour, the
// fallback given here.
//
// A school's file may lock a setting, as KDE's Kiosk marks a value
// immutable: `kiosk[$i]=true` locks one key; a `[General][$i]` header, or
// `[$i]` alone on the file's first line, locks every key of the file, those
// it does not name at the game's own default. A locked setting is read from
// the school's file alone and is never written to the player's. (Qt reads
// `key[$i]` as a key of its own and drops the `[$i]` of a header, so the
// headers are looked for in the file's lines.)
bool isLocked(const QString& key);

// The values the files give a key, the one that counts first: a locked
// school value alone (none when the lock has no value); otherwise the
// player's, then the school's. A reader takes the first it understands, so
// a damaged value falls through to the next and at last to the default.
QVariantList candidates(const QString& key);

bool flag(const QString& key, bool fallback);
// A whole number from min to max, or none.
std::optional<int> number(const QString& key, int min, int max);
// A name of letters, digits and `_ + - .` (as the speech service names its
// modules and voices), or none.
std::optional<QString> name(const QString& key);
// Remembers the player's choice; false, and nothing written, for a locked key.
bool setFlag(const QString& key, bool value);

// Whether the game speaks to the player (M toggles it).
inline const QString kVoice = QStringLiteral("voice");
// Whether the windows fill the screen (F11 toggles it).
inline const QString kFullScreen = QStringLiteral("fullScreen");
// Classroom mode: every window full screen, no way out for a child.
inline const QString kKiosk = QStringLiteral("kiosk");
// The pictures the puzzle offers, as zernita-pictures numbers its slots:
// `pictures=1,3,5`; all eight when unset.
inline const QString kPictures = QStringLiteral("pictures");
// Where the game opens: `menu` (as designed), `song`, or a picture 1 … 8.
inline const QString kStart = QStringLiteral("start");
// The speech service's module and voice a teacher chose (`speechModule=rhvoice`,
// `speechVoice=Anna`), and its rate from -100 (slowest) to 100, since young
// children follow slower speech; the service's own choice when unset.
inline const QString kSpeechModule = QStringLiteral("speechModule");
inline const QString kSpeechVoice = QStringLiteral("speechVoice");
inline const QString kSpeechRate = QStringLiteral("speechRate");
// (The puzzle sizes offered will be a key beside these, read the same way.)

}  // namespace toolkit::settings
