/*
 * A small player bar for wave files: four tool buttons and a muted sign, driven by clicks or text
 * commands. open() checks the device type, the file and an audio output, then makes a fresh
 * QMediaPlayer. Any problem leaves the control unable to play; the problem shows as a tooltip and
 * the muted sign, and is printed on standard error once. updateLook sets which buttons are enabled
 * from canPlay() and the player's state after every change. Commands given to a closed or failed
 * control do nothing.
 */
#include "toolkit/MediaControl.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMediaDevices>
#include <QToolButton>
#include <QUrl>

#include <cstdio>

namespace toolkit {
namespace {

// The size shared by the button icons and the muted sign.
constexpr QSize kIconSize(14, 14);

void writeToStandardError(const QString& problem)
{
    const QByteArray text = (QStringLiteral("Зернита: ") + problem).toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
}

// Every wave file begins "RIFF", four bytes of length, "WAVE".
bool hasWaveHeader(QFile& file)
{
    const QByteArray header = file.read(12);
    // A file shorter than 12 bytes fails the size check. Bytes 4 to 7, the length, are not
    // checked.
    return header.size() == 12 && header.startsWith("RIFF") && header.sliced(8) == "WAVE";
}

// Checked before the player sees the file: the player reports a bad file only
// later and in its own words.
QString waveFileProblem(const QString& fileName)
{
    // The checks run in order and the first failure is reported.
    if (fileName.isEmpty())
        return QStringLiteral("не задан звуковой файл");
    const QFileInfo info(fileName);
    if (!info.exists())
        return QStringLiteral("звуковой файл «%1» не найден").arg(fileName);
    QFile file(fileName);
    // A directory exists but is no file, so it is reported as not readable.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("звуковой файл «%1» не читается").arg(fileName);
    if (!hasWaveHeader(file))
        return QStringLiteral("файл «%1» не является звуковым файлом WAVE").arg(fileName);
    return {};
}

}  // namespace

MediaControl::MediaControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    playButton_ = addButton(QStyle::SP_MediaPlay, QStringLiteral("Играть"), &MediaControl::play);
    pauseButton_ = addButton(QStyle::SP_MediaPause, QStringLiteral("Пауза"), &MediaControl::pause);
    stopButton_ = addButton(QStyle::SP_MediaStop, QStringLiteral("Стоп"), &MediaControl::stop);
    rewindButton_ = addButton(QStyle::SP_MediaSkipBackward, QStringLiteral("В начало"), &MediaControl::rewind);
    mutedSign_ = new QLabel(this);
    mutedSign_->setPixmap(style()->standardIcon(QStyle::SP_MediaVolumeMuted).pixmap(kIconSize));
    mutedSign_->setAlignment(Qt::AlignCenter);
    layout->addWidget(mutedSign_);
    // With no file open, every button starts disabled.
    updateLook();
}

MediaControl::~MediaControl()
{
    // dropPlayer disconnects before the player dies, so no signal reaches a half-destroyed
    // control.
    dropPlayer();
}

void MediaControl::setDeviceType(const QString& type)
{
    // Used only at the next open; the current player is not touched.
    deviceType_ = type;
}

void MediaControl::setFileName(const QString& fileName)
{
    fileName_ = fileName;
}

void MediaControl::setCommand(const QString& command)
{
    using Action = void (MediaControl::*)();
    static const QHash<QString, Action> actions = {
        {QStringLiteral("open"), &MediaControl::open},   {QStringLiteral("play"), &MediaControl::play},
        {QStringLiteral("pause"), &MediaControl::pause}, {QStringLiteral("stop"), &MediaControl::stop},
        {QStringLiteral("prev"), &MediaControl::rewind}, {QStringLiteral("close"), &MediaControl::close},
    };
    // The match ignores case, so "Play" and "PLAY" both play. A name missing from the table yields
    // a null member pointer, and the command is only printed.
    if (const Action action = actions.value(command.toLower()))
        (this->*action)();
    else
        writeToStandardError(QStringLiteral("неизвестная команда проигрывателя «%1»").arg(command));
}

bool MediaControl::isPlaying() const
{
    // canPlay() implies a player: openFile_ is set only after the player passes its check, and
    // close clears it before the player is dropped.
    return canPlay() && player_->playbackState() == QMediaPlayer::PlayingState;
}

qint64 MediaControl::position() const
{
    return canPlay() ? player_->position() : 0;
}

bool MediaControl::canPlay() const
{
    return !openFile_.isEmpty() && problem_.isEmpty();
}

void MediaControl::open()
{
    // Each open starts from closed: the old player and problem go, so opening again retries
    // everything.
    close();
    setProblem(openingProblem());
    if (problem_.isEmpty())
        load();
}

void MediaControl::play()
{
    if (canPlay())
        player_->play();
}

void MediaControl::pause()
{
    if (isPlaying())
        player_->pause();
}

void MediaControl::stop()
{
    if (canPlay())
        player_->stop();
}

void MediaControl::rewind()
{
    if (canPlay())
        player_->setPosition(0);
}

void MediaControl::close()
{
    openFile_.clear();
    problem_.clear();
    dropPlayer();
    updateLook();
}

QString MediaControl::openingProblem() const
{
    // An empty device type is accepted; any other must be WaveAudio, in any case.
    if (!deviceType_.isEmpty() && deviceType_.compare(QStringLiteral("WaveAudio"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("тип устройства «%1» не поддерживается, проигрыватель играет только WaveAudio")
            .arg(deviceType_);
    if (const QString problem = waveFileProblem(fileName_); !problem.isEmpty())
        return problem;
    // Without a sound server the player would play on into silence and look
    // as if all were well.
    if (QMediaDevices::defaultAudioOutput().isNull())
        return QStringLiteral("нет устройства вывода звука, файл «%1» не прозвучит").arg(fileName_);
    return {};
}

// A player that is given a new source now and then ends the song the moment
// it starts, so every opening gets a player of its own.
void MediaControl::load()
{
    player_ = std::make_unique<QMediaPlayer>();
    // isAvailable() is false without a working Qt Multimedia backend.
    if (!player_->isAvailable()) {
        dropPlayer();
        setProblem(QStringLiteral("воспроизведение звука недоступно: не найден модуль проигрывателя Qt Multimedia"));
        return;
    }
    // The output is parented to the player and freed with it.
    player_->setAudioOutput(new QAudioOutput(player_.get()));
    connect(player_.get(), &QMediaPlayer::playbackStateChanged, this, &MediaControl::updateLook);
    connect(player_.get(), &QMediaPlayer::errorOccurred, this, &MediaControl::playerFailed);
    // Set only after the availability check, so a failed load leaves canPlay() false.
    openFile_ = fileName_;
    player_->setSource(QUrl::fromLocalFile(openFile_));
    updateLook();
}

// The player must not report its last state changes to a control that is
// closing or half gone.
void MediaControl::dropPlayer()
{
    if (!player_)
        return;
    player_->disconnect(this);
    player_->stop();
    player_.reset();
}

void MediaControl::setProblem(const QString& problem)
{
    problem_ = problem;
    // Each further "open" of the same bad file meets the same problem; one
    // line on standard error tells it.
    if (!problem_.isEmpty() && problem_ != reportedProblem_) {
        writeToStandardError(problem_);
        reportedProblem_ = problem_;
    }
    updateLook();
}

void MediaControl::playerFailed(QMediaPlayer::Error, const QString& text)
{
    // A broken file makes the player report several errors in a row: the
    // first one explains it.
    if (!canPlay())
        return;
    setProblem(QStringLiteral("не удалось воспроизвести звуковой файл «%1»: %2").arg(openFile_, text));
    player_->stop();
}

QToolButton* MediaControl::addButton(QStyle::StandardPixmap icon, const QString& name, void (MediaControl::*action)())
{
    auto* button = new QToolButton(this);
    button->setIcon(style()->standardIcon(icon));
    button->setIconSize(kIconSize);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    // The buttons share the bar's space equally.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(button, &QToolButton::clicked, this, action);
    layout()->addWidget(button);
    return button;
}

void MediaControl::updateLook()
{
    // Without a playable player the state counts as stopped.
    const QMediaPlayer::PlaybackState state = canPlay() ? player_->playbackState() : QMediaPlayer::StoppedState;
    // Play is enabled while playable and not playing. Pause is enabled only while playing. Stop
    // and rewind are enabled while playing or paused.
    playButton_->setEnabled(canPlay() && state != QMediaPlayer::PlayingState);
    pauseButton_->setEnabled(state == QMediaPlayer::PlayingState);
    stopButton_->setEnabled(state != QMediaPlayer::StoppedState);
    rewindButton_->setEnabled(state != QMediaPlayer::StoppedState);
    // The muted sign shows only with a problem; an empty problem also clears both tooltips.
    mutedSign_->setVisible(!problem_.isEmpty());
    mutedSign_->setToolTip(problem_);
    setToolTip(problem_);
}

}  // namespace toolkit
