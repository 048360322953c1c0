#pragma once

#include "toolkit/sound/SoundPlayer.h"

#include <QString>
#include <QStyle>
#include <QWidget>

#include <memory>

class QLabel;
class QToolButton;

namespace toolkit {

// A small wave player driven the way the task window drives it: set the device
// type ("WaveAudio") and the file name, then send the commands "open" and
// "play". It also offers the child transport buttons (play, pause, stop, back
// to the start).
//
// Every operation returns at once; the song plays on while the window works.
// A missing or broken file, or a machine with no sound output, never stops the
// window: the control disables its buttons, shows a muted sign with the reason
// and writes that reason once to standard error.
class MediaControl : public QWidget {
    Q_OBJECT
public:
    explicit MediaControl(QWidget* parent = nullptr);
    ~MediaControl() override;

    // Only "WaveAudio" plays; an empty type is taken as "WaveAudio".
    void setDeviceType(const QString& type);
    // Takes effect at the next "open".
    void setFileName(const QString& fileName);

    // "open"  checks the file and opens it, closing what was open: the next
    //         "play" starts from the beginning.
    // "play"  plays on from the current position.
    // "pause" halts and keeps the position.
    // "stop"  halts and goes back to the start.
    // "prev"  goes back to the start and keeps playing if it was.
    // "close" stops and forgets the file.
    // Commands are not case-sensitive.
    void setCommand(const QString& command);

    bool isPlaying() const;
    qint64 position() const;  // ms from the start of the song
    bool canPlay() const;
    // Why the control cannot play, in Russian; empty when nothing is wrong.
    QString problem() const { return problem_; }

signals:
    // Playing began or halted, or the position jumped: whoever follows the
    // position reads it anew.
    void playbackChanged();

protected:
    // A new size is a new scale of the window: the symbols grow with it.
    void resizeEvent(QResizeEvent* event) override;

private:
    void open();
    void play();
    void pause();
    void stop();
    void rewind();
    void close();

    QString openingProblem() const;
    void load();
    // detail: the player's own words, for standard error only.
    void setProblem(const QString& problem, const QString& detail = {});
    void playerFailed(const QString& text);
    SoundPlayer::State state() const;
    QToolButton* addButton(QStyle::StandardPixmap icon, const QString& name, void (MediaControl::*action)());
    void updateLook();

    QString deviceType_;
    QString fileName_;
    QString openFile_;
    QString problem_;
    QString reportedProblem_;

    // Made by each "open", so a window that never plays the song pays nothing
    // for the sound system.
    std::unique_ptr<SoundPlayer> player_;

    QToolButton* playButton_;
    QToolButton* pauseButton_;
    QToolButton* stopButton_;
    QToolButton* rewindButton_;
    QLabel* mutedSign_;
};

}  // namespace toolkit
