#include "app/mainwindow.h"

#include "forms/formnames.h"
#include "platform/widgets/picture.h"
#include "platform/widgets/twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QResizeEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

MainWindow::MainWindow()
{
    setObjectName(forms::mainWindow.name());
    setWindowTitle(QStringLiteral(" Alle kinderen moeten alle kansen krijgen."));
    setWindowIcon(pictures::icon(QStringLiteral("rekenregen.svg")));

    auto *backdrop = new QWidget(this);
    backdrop->setObjectName(QStringLiteral("MDIForm2_client"));
    QPalette palette = backdrop->palette();
    palette.setColor(QPalette::Window, QColor(234, 226, 138));
    backdrop->setPalette(palette);
    backdrop->setAutoFillBackground(true);
    setCentralWidget(backdrop);

    c.aftrek = menuBar()->addMenu(QStringLiteral("OPENEN "));
    c.aftrek->setObjectName(QStringLiteral("aftrek"));
    c.aftrek2 = c.aftrek->addAction(QStringLiteral("&Basis"));
    c.aftrek2->setObjectName(QStringLiteral("aftrek2"));
    connect(c.aftrek2, &QAction::triggered, this, &MainWindow::aftrek2_Click);

    resize(normalSize());
    // As the backdrop it covers the screen; the design's size is its normal size.
    setWindowState(windowState() | Qt::WindowMaximized);
    // Whatever the screen becomes, and however the window manager un-maximizes it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::availableGeometryChanged, this, &MainWindow::keepOnScreen, Qt::QueuedConnection);
}

QSize MainWindow::normalSize() const
{
    const QSize client = twips::size(9930, 6825);
    return QSize(client.width(), client.height() + menuBar()->sizeHint().height());
}

void MainWindow::layOutAgain()
{
    // The menu bar took the application's new font: its height in the window's layout, and
    // which of its items fit, are worked out again now, not left to a later resize (else it
    // may keep an overflow button for an item that fits).
    if (layout())
        layout()->activate();
    QResizeEvent resized(menuBar()->size(), menuBar()->size());
    QCoreApplication::sendEvent(menuBar(), &resized);
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        resize(normalSize());
    keepOnScreen();
}

void MainWindow::keepOnScreen()
{
    const QScreen *screen = this->screen();
    if (!screen || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const QRect free = screen->availableGeometry();
    // The window manager's frame around it, as it is now.
    const QSize frame = frameGeometry().size() - size();
    const QSize fits = size().boundedTo(free.size() - frame);
    if (fits != size())
        resize(fits);
    QRect outer(frameGeometry().topLeft(), fits + frame);
    if (!free.contains(outer)) {
        outer.moveLeft(qBound(free.left(), outer.left(), free.right() + 1 - outer.width()));
        outer.moveTop(qBound(free.top(), outer.top(), free.bottom() + 1 - outer.height()));
        move(outer.topLeft());
    }
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        QMetaObject::invokeMethod(this, &MainWindow::keepOnScreen, Qt::QueuedConnection);
}

void MainWindow::aftrek2_Click()
{
    emit basisChosen();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closed();
}

// At start the backdrop holds the focus, over the welcome window. A child without a mouse
// goes on from there as from the welcome button: Enter or Space starts, Tab goes to the
// button. Alt and its menu are left as they are.
bool MainWindow::event(QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_atStart)
        return QMainWindow::event(event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QMainWindow::event(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!key->isAutoRepeat())
            aftrek2_Click();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        emit welcomeAsked();
        return true;
    default:
        return QMainWindow::event(event);
    }
}
