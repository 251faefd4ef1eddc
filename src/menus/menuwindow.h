#pragma once

#include "forms/formnames.h"
#include "platform/windows/formwindow.h"

#include <QHash>
#include <array>
#include <functional>

class CaptionFrame;
class InfoBox;
class Picture;
class PictureButton;
class QLabel;
class QLineEdit;
class Shape;

namespace menus {
struct MenuTable;
}

// The controls of the window, under their design names. Tests read them; only the
// window changes what they hold.
struct MenuControls
{
    Shape *shptel = nullptr;
    QLabel *Lblinfo = nullptr;
    QLineEdit *txtdoel = nullptr;
    CaptionFrame *frameTE = nullptr;
    std::array<Picture *, 18> imgvoet{};
    Shape *shpinfo = nullptr;
    InfoBox *txtinfo = nullptr;
    Shape *shprozazoda = nullptr;
    PictureButton *Cmdeinde = nullptr;
    Shape *shpkwop = nullptr;
    Picture *imgkwop = nullptr;
    Shape *shptamu = nullptr;
    Picture *imgtamu = nullptr;
    QLabel *Lblidee = nullptr;
    Picture *Image8 = nullptr;
    // The twelve exercise buttons in table order; their names differ per menu.
    std::array<PictureButton *, 12> buttons{};
};

// A menu of twelve exercise kinds of one operation. Both menus are this one window, built
// from their own table: hovering a control describes it in txtinfo, a button opens the
// exercise window of its kind.
class MenuWindow : public FormWindow
{
    Q_OBJECT

public:
    // The menu with this name, or nullptr if there is no table for it.
    static MenuWindow *create(const forms::FormId &name);

    const MenuControls &controls() const { return c; }

    void Form_Load() override;
    void Form_Activate() override;

signals:
    // The menu loaded or became the active form: while it is in use the flow keeps the main
    // window resting.
    void inFront();
    // The child chose the exercise window with this name, or to leave the menu; the flow
    // moves on.
    void exerciseChosen(const forms::FormId &exercise);
    void exitChosen();

private slots:
    void Form_MouseMove();
    void frameTE_MouseMove();
    void imgkwop_MouseMove();
    void imgtamu_MouseMove();
    void Cmdeinde_MouseMove();
    void Cmdeinde_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MenuWindow(const menus::MenuTable &table);
    void buildControls();
    void buildShapes();
    void buildHeading();
    void buildFrame();
    void buildExerciseButtons();
    void buildInfoBox();
    void buildExitButton();
    void buildCredits();
    void buildTabOrder();
    void hoverWith(QWidget *control, std::function<void()> onMove);
    // An exercise button, by its place in the table.
    void exerciseClick(size_t index);
    void exerciseMouseMove(size_t index);

    const menus::MenuTable &m_table;
    MenuControls c;
    QHash<const QObject *, std::function<void()>> m_hover;
};
