/*
 * Writes battery lines to the sink until the device with the remembered address leaves. Battery
 * signals lead to show(), the disconnect signal to depart(), which completes the task that
 * untilDeparted() waits on.
 */
#include "cli/batterywatch.h"

#include "cli/recordviews.h"
#include "hid/hidaccess.h"
#include "hid/hiddevice.h"
#include "hid/hidregistry.h"
#include "protocol/mouseprotocol.h"
#include "session/batteryreading.h"
#include "session/device/devicesession.h"
#include "session/device/devicestate.h"

#include <QCoro/QCoroTask>

BatteryWatch::BatteryWatch(DeviceSession& session, HidRegistry& registry, LineSink lines, bool asJson,
                           QObject* parent)
    : QObject(parent), m_session(session), m_registry(registry), m_lines(std::move(lines)), m_asJson(asJson),
      m_address(session.connection().mouse()->api().address()) {
    connect(&session.state(), &DeviceState::batteryChanged, this, &BatteryWatch::show);
    // The device goes once this signal has been handled, so its address is read here and now.
    connect(&registry.access(), &HidAccess::deviceDisconnected, this, [this](HidDevice* device) {
        if (device->address() == m_address)
            depart();
    });
}

// Asks the registry first, because a device that left before the constructor connected its signal
// would never be reported here.
QCoro::Task<void> BatteryWatch::untilDeparted() {
    if (m_registry.entry(m_address))
        show();
    else
        depart();
    co_await m_departure;
}

void BatteryWatch::show() {
    if (m_departed)
        return;
    const QString line = RecordViews::battery(BatteryReading::of(m_session)).render(m_asJson);
    // A report that changes nothing visible is dropped: the same level and charging state twice
    // give one line.
    if (line == m_shown)
        return;
    m_shown = line;
    m_lines(line);
}

// Both untilDeparted() and the signal can lead here; the flag keeps the last line single.
void BatteryWatch::depart() {
    if (m_departed)
        return;
    m_departed = true;
    m_lines(RecordViews::batteryGone().render(m_asJson));
    m_departure.complete(true);
}
