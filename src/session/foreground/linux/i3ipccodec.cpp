#include "session/foreground/linux/i3ipccodec.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cstring>

namespace {

constexpr QByteArrayView Magic("i3-ipc");
constexpr qsizetype HeaderSize = Magic.size() + 2 * sizeof(quint32);

quint32 headerValue(const QByteArray& bytes, qsizetype offset) {
    quint32 value = 0;
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

} // namespace

QByteArray I3IpcCodec::encode(quint32 type, QByteArrayView payload) {
    const auto length = quint32(payload.size());
    QByteArray message;
    message.reserve(HeaderSize + payload.size());
    message.append(Magic);
    message.append(reinterpret_cast<const char*>(&length), sizeof length);
    message.append(reinterpret_cast<const char*>(&type), sizeof type);
    message.append(payload);
    return message;
}

void I3IpcCodec::append(QByteArrayView bytes) {
    if (!m_broken)
        m_pending.append(bytes);
}

std::optional<I3IpcMessage> I3IpcCodec::next() {
    if (m_broken || m_pending.size() < HeaderSize)
        return std::nullopt;
    const quint32 length = headerValue(m_pending, Magic.size());
    if (!m_pending.startsWith(Magic) || length > MaxPayload) {
        m_broken = true;
        m_pending.clear();
        return std::nullopt;
    }
    if (m_pending.size() - HeaderSize < qsizetype(length))
        return std::nullopt;
    const quint32 type = headerValue(m_pending, Magic.size() + sizeof(quint32));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(m_pending.sliced(HeaderSize, length), &error);
    m_pending.remove(0, HeaderSize + length);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        m_broken = true;
        m_pending.clear();
        return std::nullopt;
    }
    return I3IpcMessage{type, document.object()};
}
