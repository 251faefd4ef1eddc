#pragma once

#include "platform/windows/formwindow.h"

class Picture;
class QFrame;
class QLabel;
class QProgressBar;
class QTimer;
class StatusBar;

// The farewell window: credits, a scrolling status line and a progress bar; when the bar is
// full the program ends.
class FarewellWindow : public FormWindow
{
    Q_OBJECT

public:
    FarewellWindow();

    QFrame *Frame1;
    QLabel *lblmemo;
    QLabel *lblinstituut;
    QLabel *lblmening;
    Picture *Imgzon;
    Picture *imgtamu;
    QLabel *Lblidee;
    QLabel *lbladres1;
    QLabel *Lblwebinfo;
    QLabel *lblmail;
    Picture *Image4;
    Picture *Image3;
    QLabel *lblgeld;
    QProgressBar *ProgressBar1;
    StatusBar *StatusBar1;
    QTimer *Timer1;

    // Timer ticks since the window was loaded; it survives re-activation.
    qint32 teller = 0;

    void Form_Load() override;
    void Form_Activate() override;

private slots:
    void Timer1_Timer();

private:
    void startProgress();
    void ToonVoortgang(bool tonen);
    void enableTimer();
};
