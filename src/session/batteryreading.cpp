#include "session/batteryreading.h"

#include "session/device/devicesession.h"
#include "session/device/devicestate.h"

BatteryReading BatteryReading::of(const DeviceSession& session) {
    BatteryReading reading;
    if (session.state().battery() > 0)
        reading.level = session.state().battery();
    reading.charging = session.state().chargeFlag() != 0;
    return reading;
}
