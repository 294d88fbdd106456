#include "hid/hiddevice.h"

HidDevice::HidDevice(HidDeviceInfo info, QObject* parent) : QObject(parent), m_info(std::move(info)) {}

void HidDevice::deliverInputReport(const HidInputReport& report) {
    // The handler slot first: a waiting exchange resumes at once inside the subscribers' delivery, and
    // whatever it does next must find the notification already decoded.
    if (m_handler)
        m_handler(report);
    emit inputReport(report);
}
