#include "session/foreground/linux/x11atoms.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

std::optional<X11Atoms> X11Atoms::intern(xcb_connection_t* connection) {
    X11Atoms atoms;
    const std::array<std::pair<const char*, xcb_atom_t*>, 6> wanted{{
        {"_NET_ACTIVE_WINDOW", &atoms.netActiveWindow},
        {"_NET_CLIENT_LIST", &atoms.netClientList},
        {"_NET_SUPPORTED", &atoms.netSupported},
        {"_NET_WM_PID", &atoms.netWmPid},
        {"_NET_WM_NAME", &atoms.netWmName},
        {"UTF8_STRING", &atoms.utf8String},
    }};
    // All requests first, then the replies: one round trip instead of six.
    std::array<xcb_intern_atom_cookie_t, wanted.size()> cookies{};
    for (std::size_t i = 0; i < wanted.size(); ++i)
        cookies[i] = xcb_intern_atom(connection, 0, std::strlen(wanted[i].first), wanted[i].first);
    bool complete = true;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr), &std::free);
        if (reply)
            *wanted[i].second = reply->atom;
        else
            complete = false;
    }
    if (!complete)
        return std::nullopt;
    return atoms;
}
