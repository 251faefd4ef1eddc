#pragma once

#include "drill/drillmodel.h"
#include "drill/rating.h"
#include "drill/windowsettings.h"
#include "kinds/catalogue.h"
#include "kinds/problem.h"
#include "platform/windows/formwindow.h"

#include <array>

class QLabel;
class QLineEdit;
class QFrame;
class QTimer;
class Picture;
class PictureButton;
class RandomSource;
class Shape;

// The controls of an exercise window, under the names the handlers use. Tests and tools
// read them; only the window changes what they hold.
struct ExerciseControls
{
    QFrame *Picture1 = nullptr;
    QWidget *pictureArea = nullptr;
    Picture *Picpaddestoel = nullptr;
    QLabel *lblvalprobleem = nullptr;
    QLineEdit *txtAntwoord = nullptr;
    PictureButton *cmdStart = nullptr;
    PictureButton *Cmdstop = nullptr;
    PictureButton *cmdoeifout = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Lbltotaal = nullptr;
    QLabel *Label1 = nullptr;
    Picture *Image1 = nullptr;
    Picture *Imgpotloodrood = nullptr;
    Picture *Imgpotloodgroen = nullptr;
    Picture *Imgpotloodgeel = nullptr;
    Picture *Imgpotloodblauw = nullptr;
    QLabel *lblmemo = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Lblchrono = nullptr;
    QLabel *Label8 = nullptr;
    QFrame *Frame1 = nullptr;
    QLabel *LblVandaag = nullptr;
    QLabel *Lblmoment = nullptr;
    QLabel *Lbltijd = nullptr;
    QLabel *Lblnu = nullptr;
    std::array<Shape *, 4> shpTip{};
    std::array<QLabel *, 2> lblTip{};
    QTimer *Timer1 = nullptr;
    QTimer *Tmrchrono = nullptr;
    QTimer *tmrval = nullptr;
};

// One exercise window: the one-minute drill of one exercise kind, shown and driven. All 24
// share this design and differ only in their kind and their settings row; the drill itself
// lives in its DrillModel.
class ExerciseWindow : public FormWindow
{
    Q_OBJECT

public:
    ExerciseWindow(const kinds::ExerciseKind &kind, const WindowSettings &settings, const QString &title);

    // Builds the window with this name from the catalogue and the settings table.
    static ExerciseWindow *create(const forms::FormId &name, const QString &title);

    const kinds::ExerciseKind &kind() const { return m_kind; }
    const WindowSettings &settings() const { return m_settings; }
    const ExerciseControls &controls() const { return c; }
    DrillModel &drill() { return *m_drill; }
    const DrillModel &drill() const { return *m_drill; }

    const kinds::Problem &problem() const { return m_drill->problem(); }
    bool drillRunning() const { return m_drill->running(); }
    // The falling problem's position in twips, kept in single precision.
    float problemLeft() const { return m_drill->problemLeft(); }
    float problemTop() const { return m_drill->problemTop(); }
    // Inner size of the picture area in twips.
    int pictureInnerWidth() const;
    int pictureInnerHeight() const;

    // Replaces the problem, shows it at the top of the picture area at a random left edge and
    // empties the answer box; switches the fall timer on unless the kind leaves it alone.
    void drawProblem();

    // The source of the digits and placements; tests hand in a scripted one.
    void setRandomSource(RandomSource *source);
    // The length of the drills and their fall (a percentage of the window's step): the design's
    // unless the school gives this child more time. Set before the first drill.
    void setPace(qint16 seconds, int fallPercent);

    void Form_Load() override;
    void layOutAgain() override;
    void Form_Activate() override;

signals:
    // A drill ran to its end and is rated: the caption the child knows, the count, the rating,
    // and the drill's length and fall as it was played.
    void drillFinished(const QString &caption, int correct, const QString &rating, int seconds, int fallPercent);
    // The child left through Cmdstop, with the correct answers given since the window opened:
    // the flow adds them to the program's count.
    void stopped(qint16 answers);

private slots:
    void cmdStart_Click();
    void cmdStart_MouseMove();
    void cmdoeifout_MouseMove();
    void Cmdstop_Click();
    void Timer1_Timer();
    void Tmrchrono_Timer();
    void tmrval_Timer();
    void txtAntwoord_Change();
    void cmdoeifout_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

public:
    struct Scheme;

private:
    void buildControls();
    void buildFrames();
    void buildPictureArea(const Scheme &scheme);
    void buildRightColumn(const Scheme &scheme);
    void buildClockPanel(const Scheme &scheme);
    void buildAnswerAndButtons(const Scheme &scheme);
    void buildTimers();
    void open(bool activation);
    void showProblem();
    void endDrill();
    void rate();
    void emptyAnswerBox();
    void moveProblemLabel();
    Picture *pencil(Pencil which) const;
    void refuseNonDigits();

    const kinds::ExerciseKind &m_kind;
    const WindowSettings &m_settings;
    ExerciseControls c;
    DrillModel *m_drill;
    bool m_refusalQueued = false;
};
