#pragma once

#include "platform/windows/formwindow.h"

#include <array>

class QFrame;
class QLabel;
class Picture;
class PictureButton;
class Shape;

// The first window: one large button that leads to the choice window.
class WelcomeWindow : public FormWindow
{
    Q_OBJECT

public:
    WelcomeWindow();

    std::array<QFrame *, 2> Frame1{};
    Shape *Shape3;
    QLabel *Label11;
    PictureButton *cmdkombinnen;
    std::array<Picture *, 4> Image1{};
    QLabel *lblpartner2;
    QLabel *Label4;
    QLabel *Label5;

private slots:
    void cmdkombinnen_Click();
};
