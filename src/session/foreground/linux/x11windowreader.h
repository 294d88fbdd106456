#pragma once

#include "session/foreground/foregroundprogram.h"
#include "session/foreground/linux/procreader.h"
#include "session/foreground/linux/x11atoms.h"

#include <QList>

#include <optional>
#include <vector>
#include <xcb/res.h>
#include <xcb/xcb.h>

// Reads what the desktop says on the root window (the active window, the managed windows) and what each
// window says about its program. Every read waits for the X server; a window may be gone by the time it
// answers, which gives no program rather than an error.
class X11WindowReader {
public:
    X11WindowReader(xcb_connection_t* connection, xcb_window_t root, const X11Atoms& atoms, ProcReader proc);

    // Which process a window's program is: the X server's word first; else the pid the window writes, but
    // only when the window says it runs on this computer (a program shown over ssh -X writes a pid of the
    // other one); 0 when neither tells.
    static qint64 pidOf(qint64 serverPid, const QList<quint32>& netWmPid, const QString& clientMachine,
                        const QString& thisMachine);

    // XCB_WINDOW_NONE when no window is active.
    xcb_window_t activeWindow() const;
    QList<xcb_window_t> clientList() const;
    // Whether a window manager runs that keeps _NET_ACTIVE_WINDOW up to date.
    bool windowManagerReportsActiveWindow() const;

    std::optional<ForegroundProgram> program(xcb_window_t window) const;
    // The programs of windows still there, in their order; the requests go out together.
    QList<ForegroundProgram> programs(const QList<xcb_window_t>& windows) const;

private:
    struct Requests {
        xcb_get_property_cookie_t windowClass;
        xcb_get_property_cookie_t netWmName;
        xcb_get_property_cookie_t wmName;
        xcb_get_property_cookie_t netWmPid;
        xcb_get_property_cookie_t clientMachine;
        std::optional<xcb_res_query_client_ids_cookie_t> clientPid;
    };

    Requests request(xcb_window_t window) const;
    std::optional<ForegroundProgram> receive(const Requests& requests) const;
    qint64 clientPid(xcb_res_query_client_ids_cookie_t cookie) const;
    QString text(xcb_get_property_cookie_t cookie) const;
    QList<quint32> rootValues(xcb_atom_t property) const;

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    X11Atoms m_atoms;
    ProcReader m_proc;
    bool m_serverKnowsPids = false;
    QString m_thisMachine;
};
