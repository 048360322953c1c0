#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace toolkit {

// One opened wave file and the sound system playing it. The sound system
// brings some twenty libraries with it, so it lives in a module of its own,
// beside the program, that is loaded when the first song is opened: the game
// starts without it, and the menu shows all the sooner.
class SoundPlayer {
public:
    enum class State { Stopped, Playing, Paused };

    // What the player reports as the song plays on, also from within its own
    // calls.
    struct Events {
        std::function<void()> stateChanged;
        std::function<void(const QString& problem)> failed;
    };

    virtual ~SoundPlayer() = default;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setPosition(qint64 ms) = 0;
    virtual State state() const = 0;
    virtual qint64 position() const = 0;  // ms from the start
};

// A player with the file opened and ready to play from its beginning, or null
// with *problem saying in Russian why there is none: no sound output, no
// player backend, or no sound module beside the program.
std::unique_ptr<SoundPlayer> openSoundPlayer(const QString& fileName, SoundPlayer::Events events, QString* problem);

// The module's one entry point, found by name.
using OpenSoundPlayerFunction = SoundPlayer* (*)(const QString& fileName, SoundPlayer::Events events, QString* problem);
inline constexpr char kOpenSoundPlayerSymbol[] = "zernitaOpenSoundPlayer";

}  // namespace toolkit
