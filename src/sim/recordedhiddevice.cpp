#include "sim/recordedhiddevice.h"

#include <QTimer>

RecordedHidDevice::RecordedHidDevice(RecordedMouse mouse, const MonotonicClock& clock, QObject* parent)
    : SimulatedHidDevice(VirtualMouse(VirtualMouse::Connection::Cable), infoOf(mouse.facts()), clock, parent),
      m_recording(std::move(mouse)) {}

HidDeviceInfo RecordedHidDevice::infoOf(const Recording::Facts& facts) {
    HidDeviceInfo info;
    info.vendorId = facts.vendorId;
    info.productId = facts.productId;
    info.productName = facts.productName;
    info.interfaceNumber = facts.interfaceNumber;
    info.collections = facts.collections;
    info.reportDescriptor = facts.reportDescriptor;
    return info;
}

QList<QByteArray> RecordedHidDevice::answer(quint8 reportId, const QByteArray& data) {
    const bool firstMismatch = !m_recording.mismatch();
    const std::optional<QList<RecordedMouse::Later>> reports = m_recording.answer(reportId, data);
    if (!reports) {
        if (firstMismatch)
            emit mismatched(*m_recording.mismatch());
        return {};
    }
    for (const RecordedMouse::Later& later : *reports)
        QTimer::singleShot(later.delay, this, [this, data = later.data] { injectReport(data); });
    return {};
}
