#pragma once

#include "session/foreground/linux/x11atoms.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

// A real X desktop for a test: an Xvfb server on a free display, optionally the openbox window manager,
// and windows of real programs, driven through a connection of the test's own as a pager would drive them.
// Every wait is for a condition, bounded.
class VirtualDesktop {
public:
    // The first program the desktop needs that is not installed; empty when all are.
    static QString missingProgram();

    VirtualDesktop() = default;
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    // The server and, when asked, the window manager, for the running test: skips it, saying why, where the
    // desktop's programs are missing, and fails it where they do not start. True when the desktop is up.
    bool startForTest(bool withWindowManager = true);

    bool startServer();
    // Returns once the window manager has announced _NET_ACTIVE_WINDOW.
    bool startWindowManager();
    void killServer();

    QByteArray display() const { return m_display; }
    xcb_connection_t* connection() const { return m_connection.get(); }
    const X11Atoms& atoms() const { return *m_atoms; }
    xcb_window_t root() const { return m_root; }

    // An xmessage window with this WM_CLASS instance and title; the process stays with the desktop.
    QProcess* showMessage(const QString& instance, const QString& title);
    // A window of the test's own connection, with exactly the properties given.
    xcb_window_t createWindow(const QByteArray& wmClass, const QByteArray& wmName,
                              const QByteArray& netWmName, std::optional<quint32> netWmPid);
    // The managed window whose WM_CLASS instance is this, once the window manager lists it.
    std::optional<xcb_window_t> waitForWindow(const QString& instance);
    // Asks the window manager to bring the window to the front, as a pager does (EWMH source indication 2).
    void activate(xcb_window_t window);
    void destroy(xcb_window_t window);

private:
    QProcess* start(const QString& program, const QStringList& arguments);
    void setProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint8_t format,
                     const void* data, uint32_t length);
    // Waits until the server has carried out every request sent so far.
    void sync();

    using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

    QTemporaryDir m_home;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QProcess* m_server = nullptr;
    QByteArray m_display;
    Connection m_connection{nullptr, &xcb_disconnect};
    std::optional<X11Atoms> m_atoms;
    xcb_window_t m_root = XCB_WINDOW_NONE;
};
