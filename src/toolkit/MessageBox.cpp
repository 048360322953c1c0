/*
 * Asks the player a yes/no question in a modal box with Russian button captions, and answers No
 * when the box is closed without a button. While an answer script is set, the script answers every
 * question and no box is shown.
 */
#include "toolkit/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace toolkit {
namespace {

AnswerScript& script()
{
    // A function-local static, so the script exists on first use whatever order statics are set up
    // in; an empty script means real boxes.
    static AnswerScript s;
    return s;
}

}  // namespace

Answer ask(const Question& question)
{
    if (script())
        return script()(question);

    QMessageBox box(QMessageBox::Information, question.title, question.prompt, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.setDefaultButton(question.defaultButton == DefaultButton::Yes ? QMessageBox::Yes : QMessageBox::No);
    // Closing the box without a button is the cautious answer.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void setAnswerScript(AnswerScript s)
{
    script() = std::move(s);
}

}  // namespace toolkit
