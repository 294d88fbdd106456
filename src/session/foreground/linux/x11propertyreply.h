#pragma once

#include <QByteArray>
#include <QList>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

// One window property as the X server answered: nothing when the window is gone or the connection failed,
// empty when the window does not have the property.
class X11PropertyReply {
public:
    static xcb_get_property_cookie_t request(xcb_connection_t* connection, xcb_window_t window,
                                             xcb_atom_t property);
    // Waits for the answer; a window gone in the meantime is an error here, never a crash.
    static X11PropertyReply wait(xcb_connection_t* connection, xcb_get_property_cookie_t cookie);

    bool windowExists() const { return m_windowExists; }
    xcb_atom_t type() const;
    QByteArray bytes() const;
    // The values of a property made of 32-bit items (windows, atoms, cardinals).
    QList<quint32> values32() const;

private:
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> m_reply{nullptr, &std::free};
    bool m_windowExists = false;
};
