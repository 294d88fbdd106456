#pragma once

#include <optional>
#include <xcb/xcb.h>

// The atoms of the EWMH and ICCCM properties the watcher reads, interned once per connection.
struct X11Atoms {
    xcb_atom_t netActiveWindow = XCB_ATOM_NONE;
    xcb_atom_t netClientList = XCB_ATOM_NONE;
    xcb_atom_t netSupported = XCB_ATOM_NONE;
    xcb_atom_t netWmPid = XCB_ATOM_NONE;
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;

    // No value when the connection fails on the way.
    static std::optional<X11Atoms> intern(xcb_connection_t* connection);
};
