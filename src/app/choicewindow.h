#pragma once

#include "forms/formnames.h"
#include "platform/windows/formwindow.h"

class ExerciseCounter;
class QFrame;
class QLabel;
class Picture;
class PictureButton;

// The controls of the window, under their design names. Tests read them; only the
// window changes what they hold.
struct ChoiceControls
{
    QFrame *Frame1 = nullptr;
    Picture *imgLogo = nullptr;
    QLabel *lblProductName = nullptr;
    PictureButton *cmdplus = nullptr;
    PictureButton *cmdmin = nullptr;
    PictureButton *Command1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblgemaakt = nullptr;
};

// The hub: plus, min or goodbye, and the count of all exercises made since the start.
class ChoiceWindow : public FormWindow
{
    Q_OBJECT

public:
    ChoiceWindow();

    const ChoiceControls &controls() const { return c; }

    // The count of all exercises made, which the window shows from now on.
    void setCounter(const ExerciseCounter *counter);

    void Form_Load() override;

signals:
    // "plus", "min" and the exit button; the flow knows what follows each.
    void plusChosen();
    void minChosen();
    void exitChosen();

private slots:
    void cmdplus_Click();
    void cmdmin_Click();
    void Command1_Click();

private:
    ChoiceControls c;
    void showCount(qint16 count);

    const ExerciseCounter *m_counter = nullptr;
};
