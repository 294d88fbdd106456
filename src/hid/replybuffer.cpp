#include "hid/replybuffer.h"

#include <QTimer>

#include <utility>

ReplyBuffer::ReplyBuffer(const MonotonicClock& clock, int capacity, QObject* parent)
    : QObject(parent), m_clock(clock), m_capacity(capacity) {}

void ReplyBuffer::onInputReport(const HidInputReport& report) {
    if (m_readers.empty()) {
        m_reports.push_back(report);
        if (static_cast<int>(m_reports.size()) > m_capacity)
            m_reports.pop_front();
        return;
    }
    const std::shared_ptr<Reader> reader = m_readers.front();
    // Older than the request: a late reply to an earlier one or a notification, never this reply.
    if (!reader->done.isComplete() && report.stampMs < reader->sinceMs)
        return;
    m_readers.pop_front();
    // A reader whose time is over (or that already ended empty) swallows the report.
    if (reader->done.isComplete() || report.stampMs > reader->deadlineMs) {
        reader->done.complete({});
        return;
    }
    reader->done.complete(report.data);
}

void ReplyBuffer::endWaitingReads() {
    // Each completion resumes its reader at once; the list is taken first so whatever runs then sees none.
    const auto readers = std::exchange(m_readers, {});
    for (const std::shared_ptr<Reader>& reader : readers)
        reader->done.complete({});
}

Completion<QByteArray> ReplyBuffer::read(qint64 sinceMs, std::chrono::milliseconds bound) {
    m_readers.clear();
    while (!m_reports.empty() && m_reports.front().stampMs < sinceMs)
        m_reports.pop_front();

    const qint64 deadline = sinceMs + bound.count();
    if (!m_reports.empty()) {
        const HidInputReport report = m_reports.front();
        m_reports.pop_front();
        Completion<QByteArray> done;
        done.complete(report.stampMs <= deadline ? report.data : QByteArray());
        return done;
    }

    auto reader = std::make_shared<Reader>(Reader{sinceMs, deadline, {}});
    m_readers.push_back(reader);
    QTimer::singleShot(bound, Qt::PreciseTimer, this, [this, reader] {
        // Reports read before the bound passed may still wait in the event queue behind this timer:
        // decide only after them.
        QMetaObject::invokeMethod(
            this, [reader] { reader->done.complete({}); }, Qt::QueuedConnection);
    });
    return reader->done;
}
