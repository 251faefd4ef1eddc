#pragma once

#include <QString>
#include <QtGlobal>

// What one change of the answer box means: a refusal (the text is no number at all), or a
// correct answer, or nothing.
struct AnswerCheck
{
    bool refuse = false;
    bool correct = false;
};

// refuse: the text is not empty and no number parse accepts it.
// correct: a drill runs and the text's value equals the answer exactly (leading zeros,
// blanks, signs, decimals and exponents all allowed). A refused text is never correct.
AnswerCheck checkAnswer(const QString &text, qint16 answer, bool drillRunning);
