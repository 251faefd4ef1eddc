#pragma once

#include <QMainWindow>

class QAction;
class QMenu;

// The controls of the window, under their design names. Tests read them; only the
// window changes what they hold.
struct MainWindowControls
{
    QMenu *aftrek = nullptr;
    QAction *aftrek2 = nullptr;
};

// The backdrop of the program with its only menu bar.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow();

    const MainWindowControls &controls() const { return c; }

    // Whether the welcome window is showing: then keys typed here start as its button does.
    void setAtStart(bool atStart) { m_atStart = atStart; }

    // Its normal size again at the windows' present scale, within the screen.
    Q_INVOKABLE void layOutAgain();

signals:
    // The menu item "&Basis", or Enter or Space at the start: on to the choice window.
    void basisChosen();
    // Tab at the start: to the welcome window's button.
    void welcomeAsked();
    // The window was closed (Alt+F4, the window manager's close button).
    void closed();

private slots:
    void aftrek2_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QSize normalSize() const;
    // A backdrop that is not maximized goes back within its screen's free area.
    void keepOnScreen();

    MainWindowControls c;
    bool m_atStart = false;
};
