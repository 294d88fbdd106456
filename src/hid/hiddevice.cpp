#include "hid/hiddevice.h"

HidDevice::HidDevice(HidDeviceInfo info, QObject* parent) : QObject(parent), m_info(std::move(info)) {}

void HidDevice::deliverInputReport(const HidInputReport& report) {
    emit inputReport(report);
    if (m_handler)
        m_handler(report);
}
