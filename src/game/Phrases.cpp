/*
 * Holds the game's message-box texts in two forms, the one shown and the one spoken. Each phrase
 * is a function-local static, built on its first call, so every call returns the same object.
 * all() collects their addresses, and spokenForm turns them, once, into a table from shown text to
 * spoken text.
 */
#include "game/Phrases.h"

#include <QHash>

namespace game::phrases {
namespace {

// The same sentence in both forms.
Phrase same(const QString& text)
{
    // Both forms match when the shown sentence needs no change for the voice.
    return {text, text};
}

}  // namespace

const Phrase& puzzleDone()
{
    // The static is built only once, and C++ makes that first build thread-safe. The returned
    // reference stays valid for the rest of the program.
    static const Phrase p{QStringLiteral("Картинка собрана верно. Хотите собрать эту картинку еще один раз?"),
                          QStringLiteral("Картинка собрана верно. Хотите собрать эту картинку ещё один раз?")};
    return p;
}

const Phrase& cupPictureDone()
{
    static const Phrase p{QStringLiteral("Картинка собрана верно. Идем к следующей?"),
                          QStringLiteral("Картинка собрана верно. Идём к следующей?")};
    return p;
}

const Phrase& allPicturesDone()
{
    static const Phrase p{QStringLiteral("Молодец, собраны все картинки. Идем к созданию истории?"),
                          QStringLiteral("Молодец, собраны все картинки. Идём к созданию истории?")};
    return p;
}

const Phrase& songDone()
{
    static const Phrase p{QStringLiteral("Молодец, песенка составлена верно. Ты можешь ее послушать!"),
                          QStringLiteral("Молодец, песенка составлена верно. Ты можешь её послушать!")};
    return p;
}

const Phrase& alreadyDone()
{
    static const Phrase p = same(QStringLiteral("Задание уже было выполнено. Можно закончить?"));
    return p;
}

const Phrase& startOver()
{
    // The shown text ends with a space and the spoken one does not. spokenForm matches exactly, so
    // a caller must pass the shown text with that space to get the spoken form.
    static const Phrase p{QStringLiteral("В следующий раз придется начать сначала! "),
                          QStringLiteral("В следующий раз придётся начать сначала!")};
    return p;
}

const Phrase& cupStageHelp()
{
    static const Phrase p
        = same(QStringLiteral("Это место для сбора картинки. Кусочки изображения можно перетаскивать с помощью мыши."));
    return p;
}

const Phrase& songStageHelp()
{
    // The shown text begins with a space. It is part of the lookup key in spokenForm.
    static const Phrase p{
        QStringLiteral(" Вам необходимо правильно расставить картинки к известной песенке таким образом: "
                       "Куплет - Куплет - Припев. Каждая картинка должа содержать соответствующий текст. "
                       "И текст и картинки можно переставлять с помощью мыши."),
        QStringLiteral("Вам необходимо правильно расставить картинки к известной песенке таким образом: "
                       "куплет, куплет, припев. Каждая картинка должна содержать соответствующий текст. "
                       "И текст, и картинки можно переставлять с помощью мыши.")};
    return p;
}

const Phrase& voiceOn()
{
    static const Phrase p = same(QStringLiteral("Голос включён."));
    return p;
}

const std::vector<const Phrase*>& all()
{
    // These are pointers to the statics above, so they never dangle.
    static const std::vector<const Phrase*> list = {
        &puzzleDone(), &cupPictureDone(), &allPicturesDone(), &songDone(), &alreadyDone(),
        &startOver(),  &cupStageHelp(),   &songStageHelp(),   &voiceOn(),
    };
    return list;
}

}  // namespace game::phrases

namespace game {

QString spokenForm(const QString& shown)
{
    // The lambda runs on the first call only. Later calls reuse the same table.
    static const QHash<QString, QString> spoken = [] {
        QHash<QString, QString> table;
        // If two phrases shared a shown text, insert would keep the later spoken form.
        for (const Phrase* p : phrases::all())
            table.insert(p->shown, p->spoken);
        // A caption of the choice screen that a voice would read with «е».
        table.insert(QStringLiteral("Желтый цветок"), QStringLiteral("Жёлтый цветок"));
        return table;
    }();
    // A text with no entry comes back unchanged, such as a child's name.
    return spoken.value(shown, shown);
}

}  // namespace game
