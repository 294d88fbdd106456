#pragma once

#include "cli/commandoutput.h"
#include "hid/completion.h"

#include <QCoro/QCoroFwd>
#include <QObject>
#include <QString>

class DeviceSession;
class HidRegistry;

// Follows the connected mouse's battery for a status bar: its line at the start and again whenever the
// line would read otherwise, then a last line once the device has left the bus. It wakes only when the
// session takes in the mouse's battery report or a device leaves, so it costs nothing meanwhile.
class BatteryWatch : public QObject {
    Q_OBJECT

public:
    // The session must be connected, through the registry.
    BatteryWatch(DeviceSession& session, HidRegistry& registry, LineSink lines, bool asJson,
                 QObject* parent = nullptr);

    // Writes the first line; ends once the device has left, after the last line.
    QCoro::Task<void> untilDeparted();

private:
    void show();
    void depart();

    DeviceSession& m_session;
    HidRegistry& m_registry;
    LineSink m_lines;
    bool m_asJson;
    QString m_address;
    QString m_shown;
    bool m_departed = false;
    Completion<bool> m_departure;
};
