/*
 * A transport strip that checks a wave file itself before giving it to a sound player made afresh
 * on each open, then mirrors that player's state on four buttons and a muted sign. setFileName and
 * setDeviceType only store values, and setCommand maps a lowercased command word to one of the
 * private actions. open closes first, checks the device type and file through openingProblem, and
 * only then loads. Every state read goes through canPlay, so a missing player or a recorded
 * problem reads as Stopped at position 0. Each distinct problem text goes to standard error once,
 * and updateLook, which emits playbackChanged, follows every change.
 */
#include "toolkit/sound/MediaControl.h"

#include "assets/AssetPaths.h"
#include "files/WaveHeader.h"
#include "toolkit/look/Scale.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QToolButton>

#include <cstdio>

namespace toolkit {
namespace {

// The design size of each symbol; resizeEvent scales it with the window, while the constructor's
// muted pixmap uses it unscaled until the first resize.
constexpr QSize kIconSize(14, 14);

void writeToStandardError(const QString& problem)
{
    // Encoded with the local 8-bit codec so the Cyrillic text prints in the terminal's own
    // encoding.
    const QByteArray text = (QStringLiteral("Зернита: ") + problem).toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
}

// Checked before the player sees the file: the player reports a bad file only
// later and in its own words.
QString waveFileProblem(const QString& fileName)
{
    if (fileName.isEmpty())
        return QStringLiteral("не задан звуковой файл");
    const QFileInfo info(fileName);
    if (!info.exists())
        return QStringLiteral("звуковой файл «%1» не найден").arg(fileName);
    QFile file(fileName);
    // Existence was checked above, so this message means the path is there but is a folder or
    // cannot be opened for reading.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("звуковой файл «%1» не читается").arg(fileName);
    // Only the head of the file is read; its full size goes along with it to files::waveProblem,
    // whose text, when not empty, follows the file name in the message.
    if (QString problem = files::waveProblem(file.read(files::kWaveHeadBytes), file.size()); !problem.isEmpty())
        return QStringLiteral("файл «%1» %2").arg(fileName, problem);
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
    updateLook();
}

MediaControl::~MediaControl() = default;

void MediaControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Computed from the design size on every resize rather than from the last size, so repeated
    // resizes do not compound.
    const QSize symbol = scaled(kIconSize, this);
    for (QToolButton* button : {playButton_, pauseButton_, stopButton_, rewindButton_})
        button->setIconSize(symbol);
    // Rendered at the device pixel ratio so the sign stays sharp on dense screens.
    mutedSign_->setPixmap(style()->standardIcon(QStyle::SP_MediaVolumeMuted).pixmap(symbol, devicePixelRatioF()));
}

void MediaControl::setDeviceType(const QString& type)
{
    deviceType_ = type;
}

void MediaControl::setFileName(const QString& fileName)
{
    // Resolved through assets::locate when set; only the next open uses it.
    fileName_ = assets::locate(fileName);
}

void MediaControl::setCommand(const QString& command)
{
    using Action = void (MediaControl::*)();
    // Built once for all controls; an unknown word gives a null member pointer from value(), which
    // the branch below reports instead of calling.
    static const QHash<QString, Action> actions = {
        {QStringLiteral("open"), &MediaControl::open},   {QStringLiteral("play"), &MediaControl::play},
        {QStringLiteral("pause"), &MediaControl::pause}, {QStringLiteral("stop"), &MediaControl::stop},
        {QStringLiteral("prev"), &MediaControl::rewind}, {QStringLiteral("close"), &MediaControl::close},
    };
    if (const Action action = actions.value(command.toLower()))
        (this->*action)();
    else
        writeToStandardError(QStringLiteral("неизвестная команда проигрывателя «%1»").arg(command));
}

bool MediaControl::isPlaying() const
{
    return state() == SoundPlayer::State::Playing;
}

qint64 MediaControl::position() const
{
    return canPlay() ? player_->position() : 0;
}

SoundPlayer::State MediaControl::state() const
{
    return canPlay() ? player_->state() : SoundPlayer::State::Stopped;
}

bool MediaControl::canPlay() const
{
    // Playable only after load succeeded and while no problem is recorded; playerFailed records
    // one without clearing openFile_, which turns every later command into a no-op until the next
    // open.
    return !openFile_.isEmpty() && problem_.isEmpty();
}

void MediaControl::open()
{
    // Closing first drops the old player and problem, so reopening a bad file meets the check
    // again and a good one starts from the beginning.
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
    // Only while playing, so a stopped or paused player is never told to pause.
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
    if (!canPlay())
        return;
    player_->setPosition(0);
    // A position jump need not change the player's state, so no stateChanged would reach
    // followers; this signal tells them instead.
    emit playbackChanged();
}

void MediaControl::close()
{
    openFile_.clear();
    problem_.clear();
    player_.reset();
    // After the clear, state() reads Stopped and canPlay false, so every button is disabled.
    updateLook();
}

QString MediaControl::openingProblem() const
{
    // An empty type counts as WaveAudio; any other, compared without regard to case, is refused
    // before the file is looked at.
    if (!deviceType_.isEmpty() && deviceType_.compare(QStringLiteral("WaveAudio"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("тип устройства «%1» не поддерживается, проигрыватель играет только WaveAudio")
            .arg(deviceType_);
    return waveFileProblem(fileName_);
}

void MediaControl::load()
{
    QString problem;
    // openFile_ is set only once a player exists, so canPlay stays false when opening fails and
    // the problem from openSoundPlayer is recorded instead.
    player_ = openSoundPlayer(
        fileName_, {[this] { updateLook(); }, [this](const QString& text) { playerFailed(text); }}, &problem);
    if (!player_) {
        setProblem(problem);
        return;
    }
    openFile_ = fileName_;
    updateLook();
}

void MediaControl::setProblem(const QString& problem, const QString& detail)
{
    problem_ = problem;
    // Each further "open" of the same bad file meets the same problem; one
    // line on standard error tells it.
    if (!problem_.isEmpty() && problem_ != reportedProblem_) {
        writeToStandardError(detail.isEmpty() ? problem_ : problem_ + QStringLiteral(" (") + detail + QLatin1Char(')'));
        reportedProblem_ = problem_;
    }
    updateLook();
}

void MediaControl::playerFailed(const QString& text)
{
    // A broken file makes the player report several errors in a row: the
    // first one explains it.
    if (!canPlay())
        return;
    // The player's own words are English: they are for the engineer, on
    // standard error, and stay off the screen.
    setProblem(QStringLiteral("не удалось воспроизвести звуковой файл «%1»: он испорчен").arg(openFile_), text);
    // setProblem has already made canPlay false, so this stop is the last call the failed player
    // gets from the control.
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
    // Expanding, so the four buttons share the strip's space as the window grows.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(button, &QToolButton::clicked, this, action);
    layout()->addWidget(button);
    return button;
}

void MediaControl::updateLook()
{
    const SoundPlayer::State now = state();
    // Play while playable and not playing; pause only while playing; stop and rewind whenever not
    // stopped, which includes paused.
    playButton_->setEnabled(canPlay() && now != SoundPlayer::State::Playing);
    pauseButton_->setEnabled(now == SoundPlayer::State::Playing);
    stopButton_->setEnabled(now != SoundPlayer::State::Stopped);
    rewindButton_->setEnabled(now != SoundPlayer::State::Stopped);
    // The sign is shown exactly when there is a problem, and its text is the tooltip of both the
    // sign and the whole control.
    mutedSign_->setVisible(!problem_.isEmpty());
    mutedSign_->setToolTip(problem_);
    setToolTip(problem_);
    emit playbackChanged();
}

}  // namespace toolkit
