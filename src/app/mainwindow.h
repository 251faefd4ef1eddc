#pragma once

#include <QMainWindow>

class QAction;
class QMenu;

// The backdrop of the program with its only menu bar.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow();

    QMenu *aftrek;
    QAction *aftrek2;

private slots:
    void aftrek2_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
};
