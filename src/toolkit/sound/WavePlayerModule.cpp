// The sound module: the one part of the game that links the sound system.
#include "toolkit/sound/SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace toolkit {
namespace {

class WavePlayer final : public SoundPlayer {
public:
    WavePlayer(const QString& fileName, Events events) : events_(std::move(events))
    {
        // Its child, so the output outlives the player's own teardown.
        player_.setAudioOutput(new QAudioOutput(&player_));
        QObject::connect(&player_, &QMediaPlayer::playbackStateChanged, [this] { events_.stateChanged(); });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred,
                         [this](QMediaPlayer::Error, const QString& text) { events_.failed(text); });
        player_.setSource(QUrl::fromLocalFile(fileName));
    }
    ~WavePlayer() override
    {
        // The control that owns this player is closing or half gone: it must
        // not hear of the last state changes.
        player_.disconnect();
        player_.stop();
    }

    bool isAvailable() const { return player_.isAvailable(); }

    void play() override { player_.play(); }
    void pause() override { player_.pause(); }
    void stop() override { player_.stop(); }
    void setPosition(qint64 ms) override { player_.setPosition(ms); }
    qint64 position() const override { return player_.position(); }
    State state() const override
    {
        switch (player_.playbackState()) {
        case QMediaPlayer::PlayingState:
            return State::Playing;
        case QMediaPlayer::PausedState:
            return State::Paused;
        case QMediaPlayer::StoppedState:
            break;
        }
        return State::Stopped;
    }

private:
    Events events_;
    QMediaPlayer player_;
};

}  // namespace
}  // namespace toolkit

extern "C" Q_DECL_EXPORT toolkit::SoundPlayer* zernitaOpenSoundPlayer(const QString& fileName,
                                                                      toolkit::SoundPlayer::Events events,
                                                                      QString* problem)
{
    // Without a sound server the player would play on into silence and look
    // as if all were well.
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        *problem = QStringLiteral("нет устройства вывода звука, файл «%1» не прозвучит").arg(fileName);
        return nullptr;
    }
    // A player that is given a new source now and then ends the song the
    // moment it starts, so every opening gets a player of its own.
    auto player = std::make_unique<toolkit::WavePlayer>(fileName, std::move(events));
    if (!player->isAvailable()) {
        *problem = QStringLiteral("воспроизведение звука недоступно: не найден модуль проигрывателя Qt Multimedia");
        return nullptr;
    }
    return player.release();
}
