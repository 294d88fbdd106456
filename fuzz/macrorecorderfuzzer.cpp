#include "fuzzinput.h"
#include "fuzzstream.h"
#include "keys/keytables.h"
#include "protocol/macromemoryimage.h"
#include "session/rules/macrorecorder.h"

#include <QSet>

#include <algorithm>

namespace {

using Edge = MacroRecorder::Edge;

// The physical codes a keyboard can give, and the empty code of a key the platform does not name.
const QStringList& keyCodes() {
    static const QStringList codes = [] {
        QStringList known = webCodeMap().keys();
        known.sort();
        known.append(QString());
        return known;
    }();
    return codes;
}

// What the recorder must have done with one event: the list unchanged when it was not to be recorded,
// otherwise the event appended, after a delay of the standard value or of the time since the last one.
class RecordingCheck {
public:
    void start(qint64 now) {
        m_lastEventMs = now;
        m_recording = true;
    }
    void stop() { m_recording = false; }

    void check(const std::optional<QList<MacroAction>>& result, bool recorded, qint64 now,
               MacroRecorder::StandardDelay delay, const MacroAction& expectedEvent) {
        require(result.has_value() == (m_recording && recorded));
        if (!result)
            return;
        const qsizetype added = m_actions.isEmpty() ? 1 : 2;
        require(result->size() == m_actions.size() + added);
        require(std::equal(m_actions.begin(), m_actions.end(), result->begin()));
        if (added == 2) {
            const MacroAction& pause = result->at(m_actions.size());
            require(pause.type == MacroAction::Delay && !pause.id.isEmpty());
            const qint64 measured = std::clamp<qint64>(now - m_lastEventMs, 0, MacroAction::MaxDelay);
            require(pause.delay ==
                    (delay.on ? std::clamp(delay.value, 0, int(MacroAction::MaxDelay)) : int(measured)));
        }
        MacroAction event = result->last();
        require(!event.id.isEmpty() && !m_ids.contains(event.id));
        m_ids.insert(event.id);
        event.id.clear();
        require(event == expectedEvent);
        require(MacroMemoryImage::playsAsWritten(event) || event.webCode.isEmpty());
        m_actions = *result;
        m_lastEventMs = now;
    }

    const QList<MacroAction>& actions() const { return m_actions; }

private:
    QList<MacroAction> m_actions;
    QSet<QString> m_ids;
    qint64 m_lastEventMs = 0;
    bool m_recording = false;
};

MacroAction keyEvent(Edge edge, const QString& code) {
    return {.type = MacroAction::Key,
            .webCode = code,
            .action = edge == Edge::Press ? QStringLiteral("keydown") : QStringLiteral("keyup")};
}

MacroAction buttonEvent(Edge edge, int button) {
    return {.type = MacroAction::MouseButton,
            .webCode = QString::number(button),
            .action = edge == Edge::Press ? QStringLiteral("mousedown") : QStringLiteral("mouseup")};
}

} // namespace

// Each event is an operation byte and its arguments: start, stop, a key, a mouse button, the clock moving
// (back as well), or the standard delay set.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzStream input(data, size);
    MacroRecorder recorder;
    RecordingCheck check;
    MacroRecorder::StandardDelay delay;
    qint64 now = 0;
    while (!input.atEnd()) {
        switch (input.byte() % 6) {
        case 0:
            recorder.start(now);
            check.start(now);
            break;
        case 1:
            recorder.stop();
            check.stop();
            break;
        case 2: {
            const QString code = keyCodes().at(input.byte() % keyCodes().size());
            const uint8_t flags = input.byte();
            const Edge edge = flags & 1 ? Edge::Release : Edge::Press;
            const bool shift = flags & 2;
            const bool repeat = flags & 4;
            const QString recordedCode = code.isEmpty() && shift ? QStringLiteral("ShiftRight") : code;
            check.check(recorder.key(check.actions(), edge, code, shift, repeat, now, delay), !repeat, now,
                        delay, keyEvent(edge, recordedCode));
            break;
        }
        case 3: {
            const uint8_t flags = input.byte();
            const int button = (flags >> 2) % MacroMemoryImage::mouseButtons().size();
            const Edge edge = flags & 1 ? Edge::Release : Edge::Press;
            const bool onControl = flags & 2;
            check.check(recorder.mouseButton(check.actions(), edge, button, onControl, now, delay),
                        !onControl, now, delay, buttonEvent(edge, button));
            break;
        }
        case 4:
            now += input.signedValue(3);
            break;
        default:
            delay.on = input.byte() & 1;
            delay.value = input.signedValue(2);
            break;
        }
    }
    // Whether the recording fits is the editor's to tell, from the same count the image is built with.
    const QList<MacroRecord> macro{{.name = QStringLiteral("recorded"), .actions = check.actions()}};
    const bool fits = MacroMemoryImage::eventCount(macro) <= MacroMemoryImage::EventCapacity;
    require(std::holds_alternative<QByteArray>(MacroMemoryImage::build(macro)) == fits);
    return 0;
}
