#pragma once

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

// A menu of twelve exercise kinds of one operation. Both menus are this one window, built
// from their own table: hovering a control describes it in txtinfo, a button opens the
// exercise window of its kind.
class MenuWindow : public FormWindow
{
    Q_OBJECT

public:
    // The menu with this name, or nullptr if there is no table for it.
    static MenuWindow *create(const QString &name);

    // The twelve exercise buttons in table order; their names differ per menu.
    const std::array<PictureButton *, 12> &exerciseButtons() const { return m_buttons; }

    Shape *shptel;
    QLabel *Lblinfo;
    QLineEdit *txtdoel;
    CaptionFrame *frameTE;
    std::array<Picture *, 18> imgvoet{};
    Shape *shpinfo;
    InfoBox *txtinfo;
    Shape *shprozazoda;
    PictureButton *Cmdeinde;
    Shape *shpkwop;
    Picture *imgkwop;
    Shape *shptamu;
    Picture *imgtamu;
    QLabel *Lblidee;
    Picture *Image8;

    void Form_Load() override;
    void Form_Activate() override;

signals:
    // The menu loaded or became the active form: while it is in use the flow keeps the main
    // window resting.
    void inFront();
    // The child chose the exercise window with this name, or to leave the menu; the flow
    // moves on.
    void exerciseChosen(const QString &exercise);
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
    std::array<PictureButton *, 12> m_buttons{};
    QHash<const QObject *, std::function<void()>> m_hover;
};
