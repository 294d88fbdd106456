#include "hid/hiddevice.h"

#include <QCoro/QCoroTask>

HidDevice::HidDevice(HidDeviceInfo info, QObject* parent) : QObject(parent), m_info(std::move(info)) {}

void HidDevice::addInputReportHandler(const QObject* owner, InputHandler handler) {
    m_handlers.append({owner, std::move(handler)});
}

void HidDevice::deliverInputReport(const HidInputReport& report) {
    // The handlers first: a waiting exchange resumes at once inside the subscribers' delivery, and whatever
    // it does next must find the notification already decoded.
    m_handlers.removeIf([](const OwnedHandler& owned) { return !owned.owner; });
    // A handler may add another, or end its owner, while the reports are handed out.
    const QList<OwnedHandler> handlers = m_handlers;
    for (const OwnedHandler& owned : handlers) {
        if (owned.owner)
            owned.handler(report);
    }
    emit inputReport(report);
}

QCoro::Task<HidWriteResult> HidDevice::sendReport(quint8 reportId, QByteArray data) {
    emit outputReport(reportId, data);
    return writeReport(reportId, std::move(data));
}
