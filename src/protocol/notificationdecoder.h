#pragma once

#include "protocol/notification.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Recognises the mouse's notifications among its input reports (data without the report id). Every
// report passes through here, replies included; one that matches no notification, or is too short to
// hold the bytes its notification needs, gives nothing.
class NotificationDecoder {
public:
    static std::optional<Notification> decode(const QByteArray& report);
    // The name the notification goes by: "statu", "battery", "mouse_status" or "match".
    static QString name(const Notification& notification);
};
