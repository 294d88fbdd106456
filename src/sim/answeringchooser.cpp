#include "sim/answeringchooser.h"

#include "hid/hiddevice.h"

#include <QCoro/QCoroTask>

#include <algorithm>

AnsweringChooser::AnsweringChooser(Answer answer) {
    if (answer == Answer::None)
        answerNone();
}

void AnsweringChooser::answerAll() {
    m_picks.reset();
}

void AnsweringChooser::answerNone() {
    m_picks.emplace();
}

void AnsweringChooser::answerWith(const QList<HidDevice*>& devices) {
    m_picks.emplace(devices.begin(), devices.end());
}

QCoro::Task<QList<HidDevice*>> AnsweringChooser::choose(QList<Candidate> candidates) {
    ++m_requestCount;
    m_lastCandidates = candidates;
    QList<HidDevice*> chosen;
    for (const Candidate& candidate : std::as_const(candidates)) {
        if (picks(candidate))
            chosen.append(candidate.device);
    }
    co_return chosen;
}

bool AnsweringChooser::picks(const Candidate& candidate) const {
    if (!m_picks)
        return candidate.accessible;
    return std::any_of(m_picks->begin(), m_picks->end(),
                       [&candidate](const QPointer<HidDevice>& pick) { return pick == candidate.device; });
}
