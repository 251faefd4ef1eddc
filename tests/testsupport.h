#pragma once

// Helpers shared by the QtTest executables.

#include "app/forms.h"
#include "forms/formnames.h"
#include "platform/fonts.h"
#include "platform/formregistry.h"
#include "platform/programend.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace testsupport {

// Registers every window once per process and makes the program's ending observable.
inline void setUpProgram()
{
    static bool done = false;
    QApplication::setQuitOnLastWindowClosed(false);
    if (done)
        return;
    done = true;
    // The offscreen platform reports every raise() it cannot do; that is noise here.
    static QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (message.startsWith(QLatin1String("This plugin does not support")))
                return;
            previous(type, context, message);
        });
    fonts::installSubstitutions();
    registerForms();
}

// Starts the program as main() does: the main window loads and shows the welcome window.
inline void startProgram()
{
    setUpProgram();
    FormRegistry::instance().reset();
    FormRegistry::instance().show(forms::mainWindow);
}

inline QWidget *form(const QString &name)
{
    return FormRegistry::instance().loaded(name);
}

// Runs a handler slot by its name, as the event it handles would.
inline void invoke(QObject *object, const char *handler)
{
    const bool ok = QMetaObject::invokeMethod(object, handler, Qt::DirectConnection);
    if (!ok)
        qFatal("No handler %s on %s", handler, qPrintable(object->objectName()));
}

// Answers the next modal message box (once it is open) with OK, after running `whileOpen`
// inside its event loop. Returns a holder for the text that the box showed.
struct MessageWatch
{
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool seen = false;
};

inline std::shared_ptr<MessageWatch> answerNextMessageBox(std::function<void()> whileOpen = {})
{
    auto watch = std::make_shared<MessageWatch>();
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, watch, whileOpen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        watch->seen = true;
        watch->text = box->text();
        watch->title = box->windowTitle();
        watch->icon = box->icon();
        watch->buttons = int(box->buttons().size());
        if (whileOpen)
            whileOpen();
        box->accept();
        poll->deleteLater();
    });
    poll->start();
    return watch;
}

} // namespace testsupport
