#include "hid/replybuffer.h"

#include <QTimerEvent>

#include <algorithm>
#include <utility>

ReplyBuffer::ReplyBuffer(const MonotonicClock& clock, int capacity, QObject* parent)
    : QObject(parent), m_clock(clock), m_capacity(capacity) {}

bool ReplyBuffer::Reader::isAnsweredBy(const HidInputReport& report) const {
    return report.stampMs >= sinceMs && !report.data.isEmpty() && quint8(report.data.at(0)) == command;
}

void ReplyBuffer::onInputReport(const HidInputReport& report) {
    if (!m_readers.empty()) {
        const std::shared_ptr<Reader> reader = m_readers.front();
        if (reader->isAnsweredBy(report)) {
            m_readers.pop_front();
            stopBound(reader);
            // A reader whose time is over (or that already ended empty) swallows its late reply, which so
            // cannot answer a later request of the same command.
            const bool inTime = !reader->done.isComplete() && report.stampMs <= reader->deadlineMs;
            reader->done.complete(inTime ? report.data : QByteArray());
            return;
        }
        // While a request waits no other request's write has begun: whatever does not answer this one is
        // nobody's reply. Once its time is over, the next request's reply may come before its read.
        if (!reader->done.isComplete())
            return;
    }
    m_reports.push_back(report);
    if (static_cast<int>(m_reports.size()) > m_capacity)
        m_reports.pop_front();
}

void ReplyBuffer::endWaitingReads() {
    // Each completion resumes its reader at once; the list is taken first so whatever runs then sees none.
    const auto readers = std::exchange(m_readers, {});
    for (const std::shared_ptr<Reader>& reader : readers)
        stopBound(reader);
    for (const std::shared_ptr<Reader>& reader : readers)
        reader->done.complete({});
}

Completion<QByteArray> ReplyBuffer::read(qint64 sinceMs, quint8 command, std::chrono::milliseconds bound) {
    m_readers.clear();
    auto reader = std::make_shared<Reader>(Reader{sinceMs, sinceMs + bound.count(), command, {}, 0});
    while (!m_reports.empty()) {
        const HidInputReport report = m_reports.front();
        m_reports.pop_front();
        if (reader->isAnsweredBy(report)) {
            reader->done.complete(report.stampMs <= reader->deadlineMs ? report.data : QByteArray());
            return reader->done;
        }
    }

    reader->boundTimer = startTimer(bound, Qt::PreciseTimer);
    m_readers.push_back(reader);
    m_bounded.push_back(reader);
    return reader->done;
}

void ReplyBuffer::timerEvent(QTimerEvent* event) {
    const auto bounded = std::find_if(m_bounded.begin(), m_bounded.end(), [event](const auto& reader) {
        return reader->boundTimer == event->timerId();
    });
    if (bounded == m_bounded.end()) {
        QObject::timerEvent(event);
        return;
    }
    const std::shared_ptr<Reader> reader = *bounded;
    stopBound(reader);
    // Reports read before the bound passed may still wait in the event queue behind this timer: decide
    // only after them.
    QMetaObject::invokeMethod(
        this, [reader] { reader->done.complete({}); }, Qt::QueuedConnection);
}

void ReplyBuffer::stopBound(const std::shared_ptr<Reader>& reader) {
    if (reader->boundTimer == 0)
        return;
    killTimer(reader->boundTimer);
    reader->boundTimer = 0;
    std::erase(m_bounded, reader);
}
