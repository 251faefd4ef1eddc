#include "drill/drillmodel.h"

#include "drill/exercisecounter.h"
#include "drill/windowsettings.h"
#include "platform/system/randomsource.h"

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
    if (m_top + float(m_labelHeight) > float(m_innerHeight))
        drawProblem();
}

void DrillModel::drawProblem()
{
    const kinds::Draw draw = kinds::drawProblem(m_kind, *m_random);
    m_problem = draw.problem;
    const float room = float(m_innerWidth) - float(m_settings.labelWidth);
    m_left = room * float(draw.placement);
    m_top = 0.0f;
    emit problemDrawn();
}

AnswerCheck DrillModel::answer(const QString &text)
{
    // Only a running drill counts answers: before the first start the expected answer is 0.
    const AnswerCheck check = checkAnswer(text, m_problem.answer, m_running);
    if (check.correct) {
        m_total = ExerciseCounter::increment(m_total);
        drawProblem();
        m_correct = ExerciseCounter::increment(m_correct);
        emit correctChanged(m_correct);
    }
    return check;
}

QList<RatingBand> DrillModel::rating() const
{
    QList<RatingBand> holding;
    for (const RatingBand &band : ratingTable(m_settings.rating, m_settings.superAtThreshold))
        if (band.holds(m_correct))
            holding << band;
    return holding;
}
