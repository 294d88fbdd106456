#include "cli/frametrace.h"

#include "hid/hiddevice.h"

namespace {

QString hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' '));
}

} // namespace

FrameTrace::FrameTrace(Sink sink, QObject* parent) : QObject(parent), m_sink(std::move(sink)) {}

QString FrameTrace::outputLine(quint8 reportId, const QByteArray& data) {
    return QStringLiteral("> ") + hex(char(reportId) + data);
}

QString FrameTrace::inputLine(const QByteArray& data) {
    return QStringLiteral("< ") + hex(data);
}

void FrameTrace::attach(HidDevice* device) {
    connect(device, &HidDevice::outputReport, this,
            [this](quint8 reportId, const QByteArray& data) { m_sink(outputLine(reportId, data)); });
    connect(device, &HidDevice::inputReport, this,
            [this](const HidInputReport& report) { m_sink(inputLine(report.data)); });
}
