#include "app/mainwindow.h"

#include "forms/formnames.h"
#include "platform/formregistry.h"
#include "platform/picture.h"
#include "platform/programend.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QMenuBar>

MainWindow::MainWindow()
{
    setObjectName(forms::mainWindow);
    setWindowTitle(QStringLiteral(" Alle kinderen moeten alle kansen krijgen."));
    setWindowIcon(pictures::icon(QStringLiteral("rekenregen.svg")));

    auto *backdrop = new QWidget(this);
    backdrop->setObjectName(QStringLiteral("MDIForm2_client"));
    QPalette palette = backdrop->palette();
    palette.setColor(QPalette::Window, QColor(234, 226, 138));
    backdrop->setPalette(palette);
    backdrop->setAutoFillBackground(true);
    setCentralWidget(backdrop);

    aftrek = menuBar()->addMenu(QStringLiteral("OPENEN "));
    aftrek->setObjectName(QStringLiteral("aftrek"));
    aftrek2 = aftrek->addAction(QStringLiteral("&Basis"));
    aftrek2->setObjectName(QStringLiteral("aftrek2"));
    connect(aftrek2, &QAction::triggered, this, &MainWindow::aftrek2_Click);

    const QSize client = twips::size(9930, 6825);
    resize(client.width(), client.height() + menuBar()->sizeHint().height());
    // As the backdrop it covers the screen; the design's size is its normal size.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::MDIForm_Load()
{
    FormRegistry::instance().show(forms::welcome);
}

void MainWindow::aftrek2_Click()
{
    FormRegistry &registry = FormRegistry::instance();
    registry.hide(forms::welcome);
    registry.show(forms::choice);
    registry.setEnabled(objectName(), true);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing the backdrop ends the program, as a child would expect of the main window.
    event->accept();
    programend::end(0);
}
