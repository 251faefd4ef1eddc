#pragma once

#include "platform/windows/formwindow.h"

class QFrame;
class QLabel;
class Picture;
class PictureButton;

// The hub: plus, min or goodbye, and the count of all exercises made since the start.
class ChoiceWindow : public FormWindow
{
    Q_OBJECT

public:
    ChoiceWindow();

    QFrame *Frame1;
    Picture *imgLogo;
    QLabel *lblProductName;
    PictureButton *cmdplus;
    PictureButton *cmdmin;
    PictureButton *Command1;
    QLabel *Label1;
    QLabel *lblgemaakt;

    void Form_Load() override;

private slots:
    void cmdplus_Click();
    void cmdmin_Click();
    void Command1_Click();

private:
    void showCount(qint16 count);
};
