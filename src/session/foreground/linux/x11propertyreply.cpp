#include "session/foreground/linux/x11propertyreply.h"

namespace {

// In 4-byte units: 4 KiB, more than any name or class, and the client list of a thousand windows.
constexpr uint32_t LongestProperty = 1024;

} // namespace

xcb_get_property_cookie_t X11PropertyReply::request(xcb_connection_t* connection, xcb_window_t window,
                                                    xcb_atom_t property) {
    return xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, LongestProperty);
}

X11PropertyReply X11PropertyReply::wait(xcb_connection_t* connection, xcb_get_property_cookie_t cookie) {
    X11PropertyReply property;
    xcb_generic_error_t* error = nullptr;
    property.m_reply.reset(xcb_get_property_reply(connection, cookie, &error));
    std::free(error);
    property.m_windowExists = property.m_reply != nullptr;
    return property;
}

xcb_atom_t X11PropertyReply::type() const {
    return m_reply ? m_reply->type : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray X11PropertyReply::bytes() const {
    if (!m_reply || m_reply->format != 8)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(m_reply.get())),
                      xcb_get_property_value_length(m_reply.get()));
}

QList<quint32> X11PropertyReply::values32() const {
    if (!m_reply || m_reply->format != 32)
        return {};
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(m_reply.get()));
    const int count = xcb_get_property_value_length(m_reply.get()) / 4;
    return QList<quint32>(values, values + count);
}
