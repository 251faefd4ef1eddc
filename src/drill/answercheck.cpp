/*
 * Turns one answer-box text into flags: empty text gives neither, unparsable text refuses, and a
 * matching value counts only while a drill runs.
 */
#include "drill/answercheck.h"

#include "platform/input/numberparse.h"

AnswerCheck checkAnswer(const QString &text, qint16 answer, bool drillRunning)
{
    AnswerCheck result;
    if (text.isEmpty())
        return result;
    const auto value = numberparse::parse(text);
    result.refuse = !value.has_value();
    result.correct = drillRunning && value && *value == double(answer);
    return result;
}
