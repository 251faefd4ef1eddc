#pragma once

#include "platform/windows/formwindow.h"

#include <array>

class QFrame;
class QLabel;
class Picture;
class PictureButton;
class Shape;

// The controls of the window, under their design names. Tests read them; only the
// window changes what they hold.
struct WelcomeControls
{
    std::array<QFrame*, 2> Frame1{};
    Shape *Shape3 = nullptr;
    QLabel *Label11 = nullptr;
    PictureButton *cmdkombinnen = nullptr;
    std::array<Picture*, 4> Image1{};
    QLabel *lblpartner2 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
};

// The first window: one large button that leads to the choice window.
class WelcomeWindow : public FormWindow
{
    Q_OBJECT

public:
    WelcomeWindow();

    const WelcomeControls &controls() const { return c; }

signals:
    // The welcome button: on to the choice window.
    void goOn();

private slots:
    void cmdkombinnen_Click();

private:
    WelcomeControls c;
};
