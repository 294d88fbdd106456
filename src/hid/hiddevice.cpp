#include "hid/hiddevice.h"

#include <QCoro/QCoroTask>

HidDevice::HidDevice(HidDeviceInfo info, QObject* parent) : QObject(parent), m_info(std::move(info)) {}

void HidDevice::deliverInputReport(const HidInputReport& report) {
    // The handler slot first: a waiting exchange resumes at once inside the subscribers' delivery, and
    // whatever it does next must find the notification already decoded.
    if (m_handler)
        m_handler(report);
    emit inputReport(report);
}

QCoro::Task<HidWriteResult> HidDevice::sendReport(quint8 reportId, QByteArray data) {
    emit outputReport(reportId, data);
    return writeReport(reportId, std::move(data));
}
