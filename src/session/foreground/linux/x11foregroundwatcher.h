#pragma once

#include "session/foreground/foregroundwatcher.h"
#include "session/foreground/linux/procreader.h"
#include "session/foreground/linux/x11windowreader.h"

#include <QByteArray>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

class QSocketNotifier;

// Follows _NET_ACTIVE_WINDOW on the root window of an X display through a connection of its own, so it
// works whatever platform Qt runs on (a Wayland session's games run under XWayland). The X server's
// PropertyNotify events say when to look again; nothing polls. A lost server leaves it unavailable:
// nothing tells when a new one comes, so it does not reconnect.
class X11ForegroundWatcher final : public ForegroundWatcher {
    Q_OBJECT

public:
    // `display` as $DISPLAY names it; empty for none.
    explicit X11ForegroundWatcher(const QByteArray& display, QObject* parent = nullptr,
                                  ProcReader proc = ProcReader());
    ~X11ForegroundWatcher() override;

    QString unavailableReason() const override { return m_reason; }
    std::optional<ForegroundProgram> current() const override { return m_current; }
    QList<ForegroundProgram> programsWithWindows() const override;

private:
    bool connectTo(const QByteArray& display, ProcReader proc);
    void readEvents();
    void update();
    void lose();
    void set(const QString& reason, const std::optional<ForegroundProgram>& program);
    bool connected() const;

    using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

    QString m_display;
    Connection m_connection{nullptr, &xcb_disconnect};
    std::optional<X11Atoms> m_atoms;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    std::optional<X11WindowReader> m_reader;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QString m_reason;
    std::optional<ForegroundProgram> m_current;
};
