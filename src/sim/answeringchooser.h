#pragma once

#include "hid/hiddevicechooser.h"

#include <QList>
#include <QPointer>

#include <optional>

class HidDevice;

// A chooser that answers at once, as the test or the program has decided beforehand: every device the
// user may open, none (the user cancelled), or a given set. It remembers what it was offered, so a test
// can tell whether it was asked at all.
class AnsweringChooser final : public HidDeviceChooser {
public:
    enum class Answer { All, None };

    explicit AnsweringChooser(Answer answer = Answer::All);

    void answerAll();
    void answerNone();
    // Of the offered devices, those in the set.
    void answerWith(const QList<HidDevice*>& devices);

    QCoro::Task<QList<HidDevice*>> choose(QList<Candidate> candidates) override;

    int requestCount() const { return m_requestCount; }
    QList<Candidate> lastCandidates() const { return m_lastCandidates; }

private:
    bool picks(const Candidate& candidate) const;

    std::optional<QList<QPointer<HidDevice>>> m_picks; // nullopt: every device the user may open
    int m_requestCount = 0;
    QList<Candidate> m_lastCandidates;
};
