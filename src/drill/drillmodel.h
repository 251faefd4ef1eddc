#pragma once

#include "drill/answercheck.h"
#include "drill/problemoutcome.h"
#include "drill/rating.h"
#include "kinds/catalogue.h"
#include "kinds/problem.h"

#include <QObject>

class RandomSource;
struct WindowSettings;

// The one-minute drill without its window: the countdown, the falling problem and its floor,
// the counts and the rating. The exercise window drives it from its timers and its answer box
// and shows what it reports.
class DrillModel : public QObject
{
    Q_OBJECT

public:
    // A drill of the design: 61 seconds (a countdown from 60 to 0, then one more tick), the
    // problem falling by the window's whole step. A school may give a child more time.
    static constexpr qint16 designSeconds = 61;
    static constexpr int designFallPercent = 100;

    DrillModel(const kinds::ExerciseKind &kind, const WindowSettings &settings, QObject *parent = nullptr);

    bool running() const { return m_running; }
    qint16 secondsLeft() const { return m_seconds; }
    // Correct answers in this drill.
    qint16 correct() const { return m_correct; }
    // Correct answers since the window last opened, over all its drills: what the child's
    // stop adds to the program's count.
    qint16 sinceOpening() const { return m_sinceOpening; }
    // The window opens: its answers count from nothing again.
    void opened() { m_sinceOpening = 0; }
    void setCorrect(qint16 correct);

    const kinds::Problem &problem() const { return m_problem; }
    // The falling problem's position in twips, kept in single precision.
    float problemLeft() const { return m_left; }
    float problemTop() const { return m_top; }

    // The picture area's inner size and the falling label's height, in twips: where the
    // problem is placed and where its floor lies.
    void setArea(int innerWidth, int innerHeight, int labelHeight);

    // The source of the digits and placements; tests hand in a scripted one.
    void setRandomSource(RandomSource *source);

    // The length of every following drill and its fall, as a percentage of the window's step.
    void setPace(qint16 seconds, int fallPercent);
    qint16 lengthSeconds() const { return m_length; }
    int fallPercent() const { return m_fallPercent; }
    // Where the countdown starts: 60 in a drill of the design.
    qint16 firstSecond() const { return qint16(m_length - 1); }

    // A new drill: the countdown at its first second, no answers yet, a first problem.
    void start();
    // One second of the countdown; the tick after 0 ends the drill.
    void tick();
    // One step of the fall; a problem that reaches the floor is replaced without a count.
    void fall();
    // Replaces the problem at the top of the area at a random left edge.
    void drawProblem();
    // One change of the answer box: refused, or counted (and replaced) when it is correct.
    AnswerCheck answer(const QString &text);

    // The rating of this drill's count: every band of the cascade that holds, in order; the
    // last one is the message.
    QList<RatingBand> rating() const;

    // What became of the problems of the drill that runs or ran last, in order; the problem
    // still falling when the drill ends is in it only for a wrong answer undone before.
    const QList<ProblemOutcome> &outcomes() const { return m_outcomes; }

signals:
    void secondsChanged(qint16 seconds);
    void correctChanged(qint16 correct);
    void problemDrawn();
    void problemMoved();
    void ended();

private:
    void follow(const QString &text, bool correct);
    void settleFall();
    void note(ProblemOutcome::Fate fate, const QString &typed);

    const kinds::ExerciseKind &m_kind;
    const WindowSettings &m_settings;
    RandomSource *m_random;
    kinds::Problem m_problem;
    bool m_running = false;
    qint16 m_seconds = 0;
    qint16 m_length = designSeconds;
    int m_fallPercent = designFallPercent;
    float m_fallStep;
    qint16 m_correct = 0;
    qint16 m_sinceOpening = 0;
    float m_left = 480.0f;
    float m_top = 240.0f;
    int m_innerWidth = 0;
    int m_innerHeight = 0;
    int m_labelHeight = 0;
    QList<ProblemOutcome> m_outcomes;
    // The box's last number for the current problem, and the wrong answer of full length in
    // it that has not yet fallen or been undone.
    QString m_typed;
    QString m_wrong;
};
