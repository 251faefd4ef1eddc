#include "platform/windows/windowchrome.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>

namespace windowchrome {

namespace {

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Adds the skip-taskbar and skip-pager states to an unmapped window's _NET_WM_STATE,
// keeping the states already there.
void addSkipTaskbarState(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t skipPager = internAtom(connection, "_NET_WM_STATE_SKIP_PAGER");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;

    QList<xcb_atom_t> atoms;
    xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
            for (int i = 0; i < count; ++i)
                atoms << data[i];
        }
        std::free(reply);
    }
    for (xcb_atom_t atom : {skipTaskbar, skipPager})
        if (atom != XCB_ATOM_NONE && !atoms.contains(atom))
            atoms << atom;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.constData());
    xcb_flush(connection);
}

} // namespace

void makeSecondary(QWidget *window)
{
    window->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

void beforeShow(QWidget *window, QWidget *main)
{
    if (window->isVisible() || window == main)
        return;
    // A hidden window may have given its native window back; the new one needs both again.
    window->winId();
    if (main) {
        main->winId();
        window->windowHandle()->setTransientParent(main->windowHandle());
    }
    addSkipTaskbarState(window);
}

void afterShow(QWidget *window, QWidget *main)
{
    if (main && main->isVisible())
        return;
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    // Qt has named the main window in WM_TRANSIENT_FOR, but that window is not on the screen
    // yet. Some window managers (openbox) look it up only as they take this window on, and
    // then map the main window over it. A transient of the root window belongs to the whole
    // window group: it is kept in front of the group's main window however late that comes.
    const auto id = xcb_window_t(window->winId());
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    if (!geometry)
        return;
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                        &root);
    xcb_flush(connection);
}

} // namespace windowchrome
