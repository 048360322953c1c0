#include "toolkit/forms/MessageBox.h"

#include "game/Phrases.h"
#include "toolkit/look/Style.h"
#include "toolkit/speech/Voice.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

namespace toolkit {
namespace {

AnswerScript& script()
{
    static AnswerScript s;
    return s;
}

// A child answers by the picture: a puzzle piece's size at the least, so
// that a small hand on a mouse or a finger on a panel finds the button.
constexpr int kAnswerSide = 64;
constexpr int kAnswerPicture = 48;

void giveAnswerPicture(QAbstractButton* button, const QString& picture)
{
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(kAnswerPicture, kAnswerPicture));
    button->setMinimumSize(kAnswerSide * 2, kAnswerSide);
}

// The speaker says the question again.
void addRepeatButton(QMessageBox& box)
{
    auto* answers = box.findChild<QDialogButtonBox*>();
    auto* repeat = new QPushButton(answers ? static_cast<QWidget*>(answers) : &box);
    repeat->setObjectName(QStringLiteral("repeatButton"));
    repeat->setIcon(QIcon(QStringLiteral(":/builtin/answer-repeat.svg")));
    repeat->setIconSize(QSize(kAnswerPicture, kAnswerPicture));
    repeat->setMinimumSize(kAnswerSide, kAnswerSide);
    // Keys have F1 for it; Tab keeps going from one answer to the other.
    repeat->setFocusPolicy(Qt::NoFocus);
    repeat->setAutoDefault(false);
    repeat->setToolTip(QStringLiteral("Повторить вопрос (F1)"));
    repeat->setAccessibleName(QStringLiteral("Повторить вопрос"));
    QObject::connect(repeat, &QPushButton::clicked, repeat, [] {
        if (Voice* voice = Voice::current())
            voice->repeat();
    });
    // First on the answers' row, but laid out there rather than added to
    // the answers, every one of which closes the box.
    if (auto* row = answers ? qobject_cast<QBoxLayout*>(answers->layout()) : nullptr)
        row->insertWidget(0, repeat);
    else if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addWidget(repeat, grid->rowCount(), 0, Qt::AlignLeft);
}

}  // namespace

Answer ask(const Question& question)
{
    say(game::spokenForm(question.prompt));
    if (script())
        return script()(question);

    QMessageBox box(QMessageBox::Information, question.title, question.prompt, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    giveAnswerPicture(box.button(QMessageBox::Yes), QStringLiteral(":/builtin/answer-yes.svg"));
    giveAnswerPicture(box.button(QMessageBox::No), QStringLiteral(":/builtin/answer-no.svg"));
    addRepeatButton(box);
    box.setDefaultButton(question.defaultButton == DefaultButton::Yes ? QMessageBox::Yes : QMessageBox::No);
    // Closing the box without a button is the cautious answer.
    box.setEscapeButton(QMessageBox::No);
    scaleBox(&box);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void setAnswerScript(AnswerScript s)
{
    script() = std::move(s);
}

}  // namespace toolkit
