#include "session/rules/macrorecorder.h"

#include <QUuid>

#include <algorithm>

qint64 EventTime::since(const EventTime& earlier) const {
    if (stampMs && earlier.stampMs)
        return *stampMs - *earlier.stampMs;
    return handledMs - earlier.handledMs;
}

void MacroRecorder::start(EventTime start) {
    m_recording = true;
    m_lastEvent = start;
}

void MacroRecorder::stop() {
    m_recording = false;
}

QString MacroRecorder::newId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

std::optional<QList<MacroAction>> MacroRecorder::key(const QList<MacroAction>& actions, Edge edge,
                                                     QString code, bool shiftKey, bool autoRepeat,
                                                     EventTime time, StandardDelay delay) {
    // A held key repeats its press; the macro keeps the one press.
    if (!m_recording || autoRepeat)
        return std::nullopt;
    if (code.isEmpty() && shiftKey)
        code = QStringLiteral("ShiftRight");
    MacroAction event;
    event.type = MacroAction::Key;
    event.webCode = code;
    event.action = edge == Edge::Press ? QStringLiteral("keydown") : QStringLiteral("keyup");
    return append(actions, event, time, delay);
}

std::optional<QList<MacroAction>> MacroRecorder::mouseButton(const QList<MacroAction>& actions, Edge edge,
                                                             int button, bool onControl, EventTime time,
                                                             StandardDelay delay) {
    if (!m_recording || onControl)
        return std::nullopt;
    MacroAction event;
    event.type = MacroAction::MouseButton;
    event.webCode = QString::number(button);
    event.action = edge == Edge::Press ? QStringLiteral("mousedown") : QStringLiteral("mouseup");
    return append(actions, event, time, delay);
}

QList<MacroAction> MacroRecorder::append(QList<MacroAction> actions, MacroAction event, EventTime time,
                                         StandardDelay delay) {
    // The mouse holds a delay in 16 bits; a clock that went back counts as no time.
    const qint64 measured = std::clamp<qint64>(time.since(m_lastEvent), 0, MacroAction::MaxDelay);
    m_lastEvent = time;
    if (!actions.isEmpty()) {
        MacroAction pause;
        pause.id = newId();
        pause.type = MacroAction::Delay;
        pause.delay = delay.on ? std::clamp(delay.value, 0, int(MacroAction::MaxDelay)) : int(measured);
        actions.append(pause);
    }
    event.id = newId();
    actions.append(event);
    return actions;
}

QList<MacroAction> MacroRecorder::withdraw(QList<MacroAction> actions, const QString& id) {
    const auto found = std::find_if(actions.cbegin(), actions.cend(),
                                    [&id](const MacroAction& action) { return action.id == id; });
    if (found == actions.cend())
        return actions;
    const qsizetype at = found - actions.cbegin();
    qsizetype first = at;
    qsizetype last = at;
    if (at > 0 && actions.at(at - 1).type == MacroAction::Delay)
        first = at - 1;
    else if (at + 1 < actions.size() && actions.at(at + 1).type == MacroAction::Delay)
        last = at + 1;
    actions.remove(first, last - first + 1);
    return actions;
}
