#pragma once

#include "platform/formwindow.h"

#include <QHash>
#include <array>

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

    const menus::MenuTable &table() const { return m_table; }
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

private slots:
    void Form_Load();
    void Form_Activate();
    void Form_MouseMove();
    void frameTE_MouseMove();
    void imgkwop_MouseMove();
    void imgtamu_MouseMove();
    void Cmdeinde_MouseMove();
    void Cmdeinde_Click();

    // The exercise buttons of both menus; each menu connects the ones it has.
    void Cmd20_Click();
    void Cmd20_MouseMove();
    void Cmd30_Click();
    void Cmd30_MouseMove();
    void Cmd40_Click();
    void Cmd40_MouseMove();
    void Cmd50_Click();
    void Cmd50_MouseMove();
    void Cmd60_Click();
    void Cmd60_MouseMove();
    void Cmd70_Click();
    void Cmd70_MouseMove();
    void Cmd80_Click();
    void Cmd80_MouseMove();
    void Cmd90_Click();
    void Cmd90_MouseMove();
    void Cmd100_Click();
    void Cmd100_MouseMove();
    void cmd60b_Click();
    void cmd60b_MouseMove();
    void cmd90b_Click();
    void cmd90b_MouseMove();
    void cmd100b_Click();
    void cmd100b_MouseMove();
    void cmdminE_Click();
    void cmdminE_MouseMove();
    void Command1_Click();
    void Command1_MouseMove();
    void Command2_Click();
    void Command2_MouseMove();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Handler = void (MenuWindow::*)();
    struct ButtonHandlers
    {
        const char *button;
        Handler click;
        Handler mouseMove;
    };
    static const ButtonHandlers *handlersOf(const QString &button);

    explicit MenuWindow(const menus::MenuTable &table);
    void buildControls();
    void hoverWith(QWidget *control, Handler handler);
    void exerciseClick(const char *button);
    void exerciseMouseMove(const char *button);
    int buttonIndex(const char *button) const;

    const menus::MenuTable &m_table;
    std::array<PictureButton *, 12> m_buttons{};
    QHash<const QObject *, Handler> m_hover;
};
