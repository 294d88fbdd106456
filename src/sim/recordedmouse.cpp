#include "sim/recordedmouse.h"

#include "recording/keystrokeredaction.h"

#include <algorithm>
#include <utility>

RecordedMouse::RecordedMouse(Recording recording) : m_facts(recording.facts) {
    // Reports before the first request (the mouse spoke as it was opened) follow the first request at once.
    QList<QByteArray> leading;
    qint64 requestMs = 0;
    for (const Recording::Report& report : std::as_const(recording.reports)) {
        if (report.report.direction == ReportLine::Direction::Output) {
            requestMs = report.offsetMs;
            m_requests.append({report.report, report.line, {}, false});
            for (const QByteArray& early : std::exchange(leading, {}))
                m_requests.last().reports.append({std::chrono::milliseconds(0), early});
        } else if (m_requests.isEmpty()) {
            leading.append(report.report.bytes);
        } else {
            m_requests.last().reports.append(
                {std::chrono::milliseconds(report.offsetMs - requestMs), report.report.bytes});
        }
    }
}

std::optional<QList<RecordedMouse::Later>> RecordedMouse::answer(quint8 reportId, const QByteArray& data) {
    const ReportLine::Parsed sent{ReportLine::Direction::Output, char(reportId) + data};
    const ReportLine::Parsed sought = m_facts.keystrokesKept ? sent : KeystrokeRedaction::redacted(sent);
    const auto unused = [](const Request& request) { return !request.used; };
    const auto found = std::find_if(m_requests.begin(), m_requests.end(), [&](const Request& request) {
        return !request.used && request.report == sought;
    });
    if (found != m_requests.end()) {
        found->used = true;
        return found->reports;
    }
    if (!m_mismatch) {
        const auto next = std::find_if(m_requests.cbegin(), m_requests.cend(), unused);
        const QString expected = next == m_requests.cend()
                                     ? QStringLiteral("every recorded request had been answered")
                                     : QStringLiteral("the next recorded one is line %1: %2")
                                           .arg(next->line)
                                           .arg(ReportLine::of(next->report));
        m_mismatch =
            QStringLiteral("the recording holds no request %1; %2").arg(ReportLine::of(sent), expected);
    }
    return std::nullopt;
}

int RecordedMouse::unusedRequests() const {
    return int(
        std::count_if(m_requests.cbegin(), m_requests.cend(), [](const Request& r) { return !r.used; }));
}
