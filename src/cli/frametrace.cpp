#include "cli/frametrace.h"

#include "hid/hiddevice.h"
#include "recording/reportline.h"

FrameTrace::FrameTrace(Sink sink, QObject* parent) : QObject(parent), m_sink(std::move(sink)) {}

void FrameTrace::attach(HidDevice* device) {
    connect(device, &HidDevice::outputReport, this,
            [this](quint8 reportId, const QByteArray& data) { m_sink(ReportLine::output(reportId, data)); });
    connect(device, &HidDevice::inputReport, this,
            [this](const HidInputReport& report) { m_sink(ReportLine::input(report.data)); });
}
