#include "cli/sessionrecorder.h"

#include "hid/hiddevice.h"
#include "recording/keystrokeredaction.h"
#include "recording/recordingwriter.h"
#include "session/regularfile.h"

#include <algorithm>

SessionRecorder::SessionRecorder(Options options, std::unique_ptr<QFile> file, const MonotonicClock& clock)
    : m_options(std::move(options)), m_file(std::move(file)), m_clock(clock), m_startMs(clock.nowMs()) {}

std::variant<std::unique_ptr<SessionRecorder>, QString> SessionRecorder::open(Options options,
                                                                              const MonotonicClock& clock) {
    // Checked before the open: opening a FIFO for writing waits for a reader.
    if (const std::optional<QString> problem = RegularFile::kindProblem(options.path))
        return *problem;
    auto file = std::make_unique<QFile>(options.path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file->errorString();
    return std::unique_ptr<SessionRecorder>(new SessionRecorder(std::move(options), std::move(file), clock));
}

void SessionRecorder::attach(HidDevice* device) {
    connect(device, &HidDevice::outputReport, this, [this, device](quint8 reportId, const QByteArray& data) {
        record(device, m_clock.nowMs(), {ReportLine::Direction::Output, char(reportId) + data});
    });
    connect(device, &HidDevice::inputReport, this, [this, device](const HidInputReport& report) {
        // Until the command writes to a device, what it says belongs to no recorded session.
        if (m_recorded == device)
            record(device, report.stampMs, {ReportLine::Direction::Input, report.data});
    });
}

void SessionRecorder::record(HidDevice* device, qint64 stampMs, ReportLine::Parsed report) {
    if (!m_recorded) {
        m_recorded = device;
        const HidDeviceInfo& info = device->info();
        Recording::Facts facts;
        facts.program = m_options.program;
        facts.productName = info.productName;
        facts.vendorId = info.vendorId;
        facts.productId = info.productId;
        facts.interfaceNumber = info.interfaceNumber;
        facts.collections = info.collections.value_or(QList<HidCollection>());
        facts.reportDescriptor = info.reportDescriptor;
        facts.keystrokesKept = m_options.keepKeystrokes;
        write(RecordingWriter::header(facts));
    }
    if (m_recorded != device)
        return;
    // A report read on the I/O thread may be stamped before a write the GUI thread saw first.
    m_lastOffsetMs = std::max(m_lastOffsetMs, stampMs - m_startMs);
    const ReportLine::Parsed kept = m_options.keepKeystrokes ? report : KeystrokeRedaction::redacted(report);
    write(RecordingWriter::reportLine(m_lastOffsetMs, ReportLine::of(kept)));
}

void SessionRecorder::write(const QString& text) {
    if (m_writeError)
        return;
    const QByteArray bytes = text.toUtf8();
    if (m_file->write(bytes) != bytes.size() || !m_file->flush())
        m_writeError = m_file->errorString();
}
