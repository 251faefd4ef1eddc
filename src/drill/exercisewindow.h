#pragma once

#include "drill/rating.h"
#include "drill/windowsettings.h"
#include "kinds/catalogue.h"
#include "kinds/problem.h"
#include "platform/formwindow.h"

#include <array>

class QLabel;
class QLineEdit;
class QFrame;
class QTimer;
class Picture;
class PictureButton;
class RandomSource;
class Shape;

// One exercise window: the one-minute drill of one exercise kind. All 24 share this design
// and differ only in their kind and their settings row.
class ExerciseWindow : public FormWindow
{
    Q_OBJECT

public:
    ExerciseWindow(const kinds::ExerciseKind &kind, const WindowSettings &settings);

    // Builds the window with this name from the catalogue and the settings table.
    static ExerciseWindow *create(const QString &name);

    const kinds::ExerciseKind &kind() const { return m_kind; }
    const WindowSettings &settings() const { return m_settings; }

    qint16 seconden = 0;
    qint16 juist = 0;
    qint16 gemaakt = 0;
    const kinds::Problem &problem() const { return m_problem; }

    // Replaces the problem, shows it at the top of the picture area at a random left edge and
    // empties the answer box; switches the fall timer on unless the kind leaves it alone.
    void drawProblem();

    // The source of the digits and placements; tests hand in a scripted one.
    void setRandomSource(RandomSource *source);

    bool drillRunning() const;
    // The falling problem's position in twips, kept in single precision.
    float problemLeft() const { return m_problemLeft; }
    float problemTop() const { return m_problemTop; }
    // Inner size of the picture area in twips.
    int pictureInnerWidth() const;
    int pictureInnerHeight() const;

    // Controls, under the names the handlers use.
    QFrame *Picture1;
    QWidget *pictureArea;
    Picture *Picpaddestoel;
    QLabel *lblvalprobleem;
    QLineEdit *txtAntwoord;
    PictureButton *cmdStart;
    PictureButton *Cmdstop;
    PictureButton *cmdoeifout;
    QLabel *Label2;
    QLabel *Lbltotaal;
    QLabel *Label1;
    Picture *Image1;
    Picture *Imgpotloodrood;
    Picture *Imgpotloodgroen;
    Picture *Imgpotloodgeel;
    Picture *Imgpotloodblauw;
    QLabel *lblmemo;
    QLabel *Label6;
    QLabel *Lblchrono;
    QLabel *Label8;
    QFrame *Frame1;
    QLabel *LblVandaag;
    QLabel *Lblmoment;
    QLabel *Lbltijd;
    QLabel *Lblnu;
    std::array<Shape *, 4> shpTip{};
    std::array<QLabel *, 2> lblTip{};
    QTimer *Timer1;
    QTimer *Tmrchrono;
    QTimer *tmrval;

signals:
    // A drill ran to its end and is rated: the caption the child knows, the count, the rating.
    void drillFinished(const QString &caption, int correct, const QString &rating);

private slots:
    void Form_Load();
    void Form_Activate();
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

private:
    void buildControls();
    void open(bool activation);
    void endDrill();
    void rate();
    void emptyAnswerBox();
    void moveProblemLabel();
    Picture *pencil(Pencil which) const;

    const kinds::ExerciseKind &m_kind;
    const WindowSettings &m_settings;
    kinds::Problem m_problem;
    RandomSource *m_random;
    float m_problemLeft = 480.0f;
    float m_problemTop = 240.0f;
};
