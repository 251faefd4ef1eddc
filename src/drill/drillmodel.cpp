#include "drill/drillmodel.h"

#include "drill/exercisecounter.h"
#include "drill/windowsettings.h"
#include "platform/system/randomsource.h"

namespace {

// Whether the child typed as many digits as the answer has, or more: digits counted from the
// first that is not 0, so "050" is still on its way to 5050.
bool fullLength(const QString &text, qint16 answer)
{
    const QString number = text.trimmed();
    qsizetype at = number.startsWith(u'+') || number.startsWith(u'-') ? 1 : 0;
    while (at < number.size() && number[at] == u'0')
        ++at;
    qsizetype digits = 0;
    while (at + digits < number.size() && number[at + digits] >= u'0' && number[at + digits] <= u'9')
        ++digits;
    return digits >= QString::number(answer).size();
}

} // namespace

DrillModel::DrillModel(const kinds::ExerciseKind &kind, const WindowSettings &settings, QObject *parent)
    : QObject(parent), m_kind(kind), m_settings(settings), m_random(&RandomSource::shared()),
      m_fallStep(float(settings.fallStep))
{
}

void DrillModel::setPace(qint16 seconds, int fallPercent)
{
    m_length = seconds;
    m_fallPercent = fallPercent;
    // The design's step stays exactly the step of the window's row.
    m_fallStep = fallPercent == designFallPercent ? float(m_settings.fallStep)
                                                  : float(m_settings.fallStep) * float(fallPercent) / 100.0f;
}

void DrillModel::setArea(int innerWidth, int innerHeight, int labelHeight)
{
    m_innerWidth = innerWidth;
    m_innerHeight = innerHeight;
    m_labelHeight = labelHeight;
}

void DrillModel::setCorrect(qint16 correct)
{
    m_correct = correct;
    emit correctChanged(m_correct);
}

void DrillModel::setRandomSource(RandomSource *source)
{
    m_random = source ? source : &RandomSource::shared();
}

void DrillModel::start()
{
    m_outcomes.clear();
    m_running = true;
    drawProblem();
    m_seconds = firstSecond();
    m_correct = 0;
    emit correctChanged(m_correct);
}

void DrillModel::tick()
{
    if (!m_running)
        return;
    if (m_seconds != 0) {
        --m_seconds;
        emit secondsChanged(m_seconds);
        return;
    }
    m_running = false;
    emit ended();
}

void DrillModel::fall()
{
    m_top += m_fallStep;
    emit problemMoved();
    if (m_top + float(m_labelHeight) > float(m_innerHeight)) {
        if (m_running)
            settleFall();
        drawProblem();
    }
}

void DrillModel::drawProblem()
{
    const kinds::Draw draw = kinds::drawProblem(m_kind, *m_random);
    m_problem = draw.problem;
    const float room = float(m_innerWidth) - float(m_settings.labelWidth);
    m_left = room * float(draw.placement);
    m_top = 0.0f;
    m_typed.clear();
    m_wrong.clear();
    emit problemDrawn();
}

AnswerCheck DrillModel::answer(const QString &text)
{
    // Only a running drill counts answers: before the first start the expected answer is 0.
    const AnswerCheck check = checkAnswer(text, m_problem.answer, m_running);
    // A refused text is no answer: the box is emptied once the child has read why.
    if (m_running && !check.refuse)
        follow(text, check.correct);
    if (check.correct) {
        m_sinceOpening = ExerciseCounter::increment(m_sinceOpening);
        drawProblem();
        m_correct = ExerciseCounter::increment(m_correct);
        emit correctChanged(m_correct);
    }
    return check;
}

// A wrong answer of full length is undone when the box stops holding it: emptied, cut back,
// or replaced by another; typing on after it only makes it longer.
void DrillModel::follow(const QString &text, bool correct)
{
    const bool wrong = !correct && fullLength(text, m_problem.answer);
    const bool sameAnswer = wrong && !m_wrong.isEmpty() && (text.startsWith(m_wrong) || m_wrong.startsWith(text));
    if (!m_wrong.isEmpty() && !sameAnswer)
        note(ProblemOutcome::Undone, m_wrong);
    m_wrong = wrong ? text : QString();
    m_typed = text;
    if (correct)
        note(ProblemOutcome::Right, QString());
}

void DrillModel::settleFall()
{
    if (m_typed.isEmpty())
        note(ProblemOutcome::FellEmpty, QString());
    else
        note(m_wrong.isEmpty() ? ProblemOutcome::FellTyping : ProblemOutcome::FellWrong, m_typed);
}

void DrillModel::note(ProblemOutcome::Fate fate, const QString &typed)
{
    m_outcomes << ProblemOutcome{fate, m_problem, typed};
}

QList<RatingBand> DrillModel::rating() const
{
    QList<RatingBand> holding;
    for (const RatingBand &band : ratingTable(m_settings.rating, m_settings.superAtThreshold))
        if (band.holds(m_correct))
            holding << band;
    return holding;
}
