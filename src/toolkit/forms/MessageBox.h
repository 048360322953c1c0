#pragma once

#include <QString>

#include <functional>

namespace toolkit {

enum class Answer { Yes, No };
enum class DefaultButton { Yes, No };

struct Question {
    QString prompt;
    QString title;
    DefaultButton defaultButton = DefaultButton::Yes;
};

// A modal question with the buttons «Да» and «Нет» and the information icon,
// over the active window. Returns when the player has answered.
Answer ask(const Question& question);

// Tests that play thousands of moves answer the questions without a screen.
// An empty script brings the real message box back.
using AnswerScript = std::function<Answer(const Question&)>;
void setAnswerScript(AnswerScript script);

}  // namespace toolkit
