#include "toolkit/speech/SystemSpeech.h"

#include "toolkit/access/ScreenReaderWatch.h"
#include "toolkit/settings/Settings.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

#include <cstdio>

namespace toolkit {
namespace {

// How long a service being started is looked for closely, before the
// game says it did not start and looks only now and then.
constexpr int kStartingMs = 5000;
constexpr int kStartingLookMs = 50;

QString clientName()
{
    QString user = qEnvironmentVariable("USER", QStringLiteral("user"));
    user.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    return QStringLiteral("SET SELF CLIENT_NAME %1:zernita:main").arg(user);
}

}  // namespace

SystemSpeech::Choice SystemSpeech::Choice::fromSettings()
{
    return {settings::name(settings::kSpeechModule).value_or(QString()),
            settings::name(settings::kSpeechVoice).value_or(QString()),
            settings::number(settings::kSpeechRate, -100, 100)};
}

SystemSpeech::SystemSpeech(Choice choice, QObject* parent) : QObject(parent), choice_(std::move(choice))
{
    lookAgain_.setSingleShot(true);
    connect(&lookAgain_, &QTimer::timeout, this, &SystemSpeech::connectToService);
    connect(&stream_, &UnixStream::received, this, &SystemSpeech::readReplies);
    connect(&stream_, &UnixStream::closed, this, &SystemSpeech::disconnected);
}

void SystemSpeech::start()
{
    address_ = speech::serviceAddress(QProcessEnvironment::systemEnvironment());
    if (!address_.problem.isEmpty()) {
        giveReason(address_.problem);
        return;
    }
    connectToService();
}

void SystemSpeech::connectToService()
{
    if (state_ == State::Starting && startedAt_.hasExpired()) {
        giveReason(QStringLiteral("служба речи не запустилась"));
        state_ = State::Idle;
    }
    if (state_ != State::Starting)
        state_ = State::Connecting;
    if (stream_.open(address_.socketPath))
        greet();
    else
        connectionFailed();
}

void SystemSpeech::connectionFailed()
{
    if (state_ == State::Starting || (address_.isUsual && !startTried_)) {
        startService();
        return;
    }
    giveReason(QStringLiteral("служба речи не запущена"));
    lookAgainLater();
}

void SystemSpeech::startService()
{
    // Started as the service's own library would, as a daemon of the user's
    // that outlives the game; it is then looked for closely until it answers.
    if (!startTried_) {
        startTried_ = true;
        if (!QProcess::startDetached(QStringLiteral("speech-dispatcher"), {QStringLiteral("--spawn")})) {
            giveReason(QStringLiteral("служба речи не установлена"));
            lookAgainLater();
            return;
        }
        state_ = State::Starting;
        startedAt_.setRemainingTime(kStartingMs);
    }
    lookAgain_.start(state_ == State::Starting ? kStartingLookMs : kLookAgainMs);
}

void SystemSpeech::lookAgainLater()
{
    state_ = State::Idle;
    lookAgain_.start(kLookAgainMs);
}

void SystemSpeech::greet()
{
    state_ = State::Greeting;
    replies_ = {};
    waiting_.clear();
    awaiting_ = false;
    send({speech::command(clientName()), {}});
    send({speech::command(QStringLiteral("SET SELF LANGUAGE ru")), {}});
    if (!choice_.module.isEmpty())
        send({speech::command(QStringLiteral("SET SELF OUTPUT_MODULE %1").arg(choice_.module)), {}});
    else
        send({speech::command(QStringLiteral("LIST OUTPUT_MODULES")),
              [this](const speech::Reply& reply) { chooseModule(reply); }});
    if (!choice_.voice.isEmpty())
        send({speech::command(QStringLiteral("SET SELF SYNTHESIS_VOICE %1").arg(choice_.voice)), {}});
    if (choice_.rate)
        send({speech::command(QStringLiteral("SET SELF RATE %1").arg(*choice_.rate)), {}});
    // A step with nothing to send is taken once every step before it is answered.
    send({{}, [this](const speech::Reply&) { becomeReady(); }});
}

void SystemSpeech::chooseModule(const speech::Reply& modules)
{
    QStringList names;
    for (qsizetype i = 0; i + 1 < modules.lines.size(); ++i)
        names.append(QString::fromUtf8(modules.lines[i]));
    const std::optional<QString> preferred = speech::preferredModule(names);
    if (!modules.isOk() || !preferred)
        return;
    // Taken only when it really has a Russian voice; its list is short.
    sendFirst(
        {{speech::command(QStringLiteral("GET OUTPUT_MODULE")),
          [this](const speech::Reply& reply) {
              defaultModule_ = reply.isOk() && reply.lines.size() > 1 ? QString::fromUtf8(reply.lines[0]) : QString();
          }},
         {speech::command(QStringLiteral("SET SELF OUTPUT_MODULE %1").arg(*preferred)), {}},
         {speech::command(QStringLiteral("LIST SYNTHESIS_VOICES")), [this](const speech::Reply& reply) {
              const QList<speech::SynthesisVoice> voices = speech::synthesisVoices(reply);
              if (std::none_of(voices.begin(), voices.end(), speech::speaksRussian) && !defaultModule_.isEmpty())
                  sendFirst({{speech::command(QStringLiteral("SET SELF OUTPUT_MODULE %1").arg(defaultModule_)), {}}});
          }}});
}

void SystemSpeech::becomeReady()
{
    state_ = State::Ready;
    lastReason_.clear();
    emit ready();
    // The words start at once; whether the voice they come in is Russian is
    // asked after them, since the answer may list thousands of voices.
    send({speech::command(QStringLiteral("LIST SYNTHESIS_VOICES")),
          [this](const speech::Reply& reply) { checkRussian(reply); }});
}

void SystemSpeech::checkRussian(const speech::Reply& voices)
{
    const QList<speech::SynthesisVoice> list = speech::synthesisVoices(voices);
    if (!voices.isOk() || std::any_of(list.begin(), list.end(), speech::speaksRussian))
        return;
    // Russian words in another language's voice are noise to a child.
    giveReason(QStringLiteral("у службы речи нет русского голоса"));
    state_ = State::Idle;
    stream_.close();
    emit lost();
}

void SystemSpeech::say(const QString& text)
{
    if (state_ != State::Ready)
        return;
    // A new text replaces the one being said and any not yet sent.
    std::erase_if(waiting_, [](const Step& step) { return step.isSpeech; });
    Step speak{speech::command(QStringLiteral("SPEAK")),
               [this, text](const speech::Reply& reply) {
                   // The service now reads the text; nothing may come between.
                   if (reply.code == 230)
                       sendFirst({{speech::speakBody(text), {}}});
               },
               true};
    send({speech::command(QStringLiteral("CANCEL SELF")), {}, true});
    send(std::move(speak));
}

void SystemSpeech::stop()
{
    if (state_ != State::Ready)
        return;
    std::erase_if(waiting_, [](const Step& step) { return step.isSpeech; });
    send({speech::command(QStringLiteral("CANCEL SELF")), {}, true});
}

void SystemSpeech::send(Step step)
{
    waiting_.push_back(std::move(step));
    sendNext();
}

void SystemSpeech::sendFirst(std::initializer_list<Step> steps)
{
    waiting_.insert(waiting_.begin(), steps.begin(), steps.end());
    sendNext();
}

void SystemSpeech::sendNext()
{
    while (!awaiting_ && !waiting_.empty() && stream_.isOpen()) {
        Step step = std::move(waiting_.front());
        waiting_.pop_front();
        if (step.bytes.isEmpty()) {
            if (step.answered)
                step.answered({});
            continue;
        }
        stream_.write(step.bytes);
        inFlight_ = std::move(step.answered);
        awaiting_ = true;
    }
}

void SystemSpeech::readReplies(const QByteArray& bytes)
{
    replies_.feed(bytes);
    if (replies_.isBroken()) {
        giveReason(QStringLiteral("служба речи ответила непонятно"));
        stream_.close();
        disconnected();
        return;
    }
    while (const std::optional<speech::Reply> reply = replies_.next()) {
        // Only answers are expected; anything else the service says is passed over.
        if (!awaiting_ || !stream_.isOpen())
            continue;
        awaiting_ = false;
        if (const auto answered = std::exchange(inFlight_, {}))
            answered(*reply);
    }
    sendNext();
}

void SystemSpeech::disconnected()
{
    const bool wasReady = state_ == State::Ready;
    if (state_ != State::Greeting && !wasReady)
        return;
    waiting_.clear();
    awaiting_ = false;
    inFlight_ = {};
    if (wasReady)
        emit lost();
    giveReason(QStringLiteral("служба речи закрыла связь"));
    lookAgainLater();
}

void SystemSpeech::giveReason(const QString& reason)
{
    // One line for each silent stretch, not one for every look.
    if (!lastReason_.isEmpty())
        return;
    lastReason_ = reason;
    emit unavailable(reason);
}

void connectToSystemSpeech(Voice& voice, SystemSpeech::Choice choice)
{
    // Children of the voice, so that they go away with it.
    auto* speech = new SystemSpeech(std::move(choice), &voice);
    QObject::connect(speech, &SystemSpeech::ready, &voice, [&voice, speech] { voice.setSpeaker(speech); });
    QObject::connect(speech, &SystemSpeech::lost, &voice, [&voice] { voice.setSpeaker(nullptr); });
    QObject::connect(speech, &SystemSpeech::unavailable, &voice, [](const QString& reason) {
        std::fprintf(stderr, "zernita: голоса пока нет: %s\n", qPrintable(reason));
    });
    auto* watch = new ScreenReaderWatch(&voice);
    QObject::connect(watch, &ScreenReaderWatch::changed, &voice, &Voice::setScreenReaderRunning);
    watch->start();
    speech->start();
}

}  // namespace toolkit
