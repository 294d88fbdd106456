#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>

#include <optional>

// One message of the i3 IPC protocol that sway speaks on $SWAYSOCK.
struct I3IpcMessage {
    // Replies carry the type of their request; events have the top bit set.
    quint32 type = 0;
    QJsonObject body;
};

// Frames messages of the i3 IPC protocol: "i3-ipc", the payload's length and the message's type (32 bits
// each, in the byte order of the computer both ends run on), then the payload. The reader takes bytes as the
// socket hands them, whole messages, parts of one or several at once. Bytes that cannot be a message from
// sway (another magic, a length past any real tree, a payload that is not a JSON object) break the stream for
// good: nothing after them can be framed again.
class I3IpcCodec {
public:
    static constexpr quint32 Subscribe = 2;
    static constexpr quint32 GetTree = 4;
    static constexpr quint32 EventBit = 0x80000000;
    static constexpr quint32 WorkspaceEvent = EventBit | 0;
    static constexpr quint32 WindowEvent = EventBit | 3;
    // A tree of thousands of windows stays far below this; a length above it is garbage, not a reason to
    // allocate.
    static constexpr quint32 MaxPayload = 16 * 1024 * 1024;

    static QByteArray encode(quint32 type, QByteArrayView payload);

    void append(QByteArrayView bytes);
    // The next whole message; none while it is still arriving, or once the stream broke.
    std::optional<I3IpcMessage> next();
    bool broken() const { return m_broken; }

private:
    QByteArray m_pending;
    bool m_broken = false;
};
