#include "session/batteryreading.h"

#include "session/devicesession.h"

BatteryReading BatteryReading::of(const DeviceSession& session) {
    BatteryReading reading;
    if (session.battery() > 0)
        reading.level = session.battery();
    reading.charging = session.chargeFlag() != 0;
    return reading;
}
