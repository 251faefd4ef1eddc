#pragma once

class QObject;

// SIGTERM (a logout, a shutdown) and SIGHUP (the session went away) end the program through
// its event loop, as closing it does, so that what it still holds is handled by the normal
// way out. The handler only writes one byte to a pipe; the event loop reads it.
namespace termination {

// Call once, after the application object exists; the notifier becomes a child of parent.
void quitOnSignals(QObject *parent);

} // namespace termination
