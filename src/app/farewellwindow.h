#pragma once

#include "platform/windows/formwindow.h"

class Picture;
class QFrame;
class QLabel;
class QProgressBar;
class QTimer;
class StatusBar;

// The controls of the window, under their design names. Tests read them; only the
// window changes what they hold.
struct FarewellControls
{
    QFrame *Frame1 = nullptr;
    QLabel *lblmemo = nullptr;
    QLabel *lblinstituut = nullptr;
    QLabel *lblmening = nullptr;
    Picture *Imgzon = nullptr;
    Picture *imgtamu = nullptr;
    QLabel *Lblidee = nullptr;
    QLabel *lbladres1 = nullptr;
    QLabel *Lblwebinfo = nullptr;
    QLabel *lblmail = nullptr;
    Picture *Image4 = nullptr;
    Picture *Image3 = nullptr;
    QLabel *lblgeld = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    StatusBar *StatusBar1 = nullptr;
    QTimer *Timer1 = nullptr;
};

// The farewell window: credits, a scrolling status line and a progress bar; when the bar is
// full the program ends.
class FarewellWindow : public FormWindow
{
    Q_OBJECT

public:
    FarewellWindow();

    const FarewellControls &controls() const { return c; }

    // Timer ticks since the window was loaded; it survives re-activation.
    qint32 teller = 0;

    void Form_Load() override;
    void layOutAgain() override;
    void Form_Activate() override;

signals:
    // The progress bar is full: the program ends.
    void finished();

private slots:
    void Timer1_Timer();

private:
    FarewellControls c;
    void startProgress();
    void ToonVoortgang(bool tonen);
    void placeProgressBar();
    void enableTimer();
};
