#include "toolkit/sound/SoundPlayer.h"

#include <QCoreApplication>
#include <QLibrary>

namespace toolkit {
namespace {

// Loaded once and kept: unloading it would take the sound system down under
// players that are still being torn down.
OpenSoundPlayerFunction loadModule(QString* problem)
{
    static QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/zernita-sound"));
    static OpenSoundPlayerFunction open = nullptr;
    if (!open && module.load())
        open = reinterpret_cast<OpenSoundPlayerFunction>(module.resolve(kOpenSoundPlayerSymbol));
    if (!open)
        *problem = QStringLiteral("воспроизведение звука недоступно: модуль звука «%1» не загружается (%2)")
                       .arg(module.fileName(), module.errorString());
    return open;
}

}  // namespace

std::unique_ptr<SoundPlayer> openSoundPlayer(const QString& fileName, SoundPlayer::Events events, QString* problem)
{
    const OpenSoundPlayerFunction open = loadModule(problem);
    return std::unique_ptr<SoundPlayer>(open ? open(fileName, std::move(events), problem) : nullptr);
}

}  // namespace toolkit
