#pragma once

#include "recording/recording.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// A mouse that says again what a recorded one said: each request gets the reports that followed the same
// request in the recording, by content, the n-th of equal requests those that followed the n-th, so a
// program that interleaves its reads a little differently still gets the right answers. The reports come
// at their recorded distance from the request, not scaled: the mouse's own reports (battery, the DPI
// button) arrive as late after it as they did. Pure logic, as VirtualMouse is; RecordedHidDevice carries it.
class RecordedMouse {
public:
    struct Later {
        std::chrono::milliseconds delay{0};
        QByteArray data;
    };

    explicit RecordedMouse(Recording recording);

    const Recording::Facts& facts() const { return m_facts; }

    // The reports to send after the request, or nothing when the recording holds no such request unused;
    // the first such request is then kept as the mismatch.
    std::optional<QList<Later>> answer(quint8 reportId, const QByteArray& data);
    // The first request the recording did not hold, with its bytes and the recorded request that was next.
    std::optional<QString> mismatch() const { return m_mismatch; }
    // Requests of the recording not asked for yet.
    int unusedRequests() const;

private:
    struct Request {
        ReportLine::Parsed report;
        int line = 0;
        QList<Later> reports;
        bool used = false;
    };

    Recording::Facts m_facts;
    QList<Request> m_requests;
    std::optional<QString> m_mismatch;
};
