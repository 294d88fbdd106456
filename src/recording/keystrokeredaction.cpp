#include "recording/keystrokeredaction.h"

namespace {

// The bytes as the wire carries them: output reports with their report id first, input reports without.
constexpr quint8 CommandReportId = 0xF0;
constexpr quint8 WriteMemoryCommand = 0x0D;
constexpr quint8 ReadMemoryCommand = 0x0C;

struct Layout {
    int checksumAt; // -1: none
    int contentAt;  // the first byte after the address
};

std::optional<Layout> layoutOf(const ReportLine::Parsed& report) {
    const QByteArray& bytes = report.bytes;
    if (report.direction == ReportLine::Direction::Output) {
        if (bytes.size() > 1 && quint8(bytes.at(0)) == CommandReportId &&
            quint8(bytes.at(1)) == WriteMemoryCommand)
            return Layout{3, 7};
        return std::nullopt;
    }
    if (bytes.isEmpty())
        return std::nullopt;
    // The echo of a write, and the reply to a read of the memory report id, whose reply starts with the
    // read's command.
    if (quint8(bytes.at(0)) == WriteMemoryCommand)
        return Layout{2, 6};
    if (quint8(bytes.at(0)) == ReadMemoryCommand)
        return Layout{-1, 4};
    return std::nullopt;
}

} // namespace

ReportLine::Parsed KeystrokeRedaction::redacted(const ReportLine::Parsed& report) {
    const std::optional<Layout> layout = layoutOf(report);
    if (!layout || layout->contentAt >= report.bytes.size())
        return report;
    ReportLine::Parsed result = report;
    QByteArray& bytes = result.bytes;
    for (qsizetype i = layout->contentAt; i < bytes.size(); ++i)
        bytes[i] = '\0';
    if (layout->checksumAt >= 0 && layout->checksumAt < bytes.size() &&
        bytes.at(layout->checksumAt) != '\0') {
        quint8 sum = 0;
        for (qsizetype i = layout->checksumAt + 1; i < bytes.size(); ++i)
            sum = quint8(sum + quint8(bytes.at(i)));
        bytes[layout->checksumAt] = char(sum);
    }
    return result;
}
