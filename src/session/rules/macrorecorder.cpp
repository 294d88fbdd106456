#include "session/rules/macrorecorder.h"

#include <QUuid>

#include <algorithm>

void MacroRecorder::start(qint64 timeMs) {
    m_recording = true;
    m_lastEventMs = timeMs;
}

void MacroRecorder::stop() {
    m_recording = false;
}

QString MacroRecorder::newId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

std::optional<QList<MacroAction>> MacroRecorder::key(const QList<MacroAction>& actions, Edge edge,
                                                     QString code, bool shiftKey, bool autoRepeat,
                                                     qint64 timeMs, StandardDelay delay) {
    // A held key repeats its press; the macro keeps the one press.
    if (!m_recording || autoRepeat)
        return std::nullopt;
    if (code.isEmpty() && shiftKey)
        code = QStringLiteral("ShiftRight");
    MacroAction event;
    event.type = MacroAction::Key;
    event.webCode = code;
    event.action = edge == Edge::Press ? QStringLiteral("keydown") : QStringLiteral("keyup");
    return append(actions, event, timeMs, delay);
}

std::optional<QList<MacroAction>> MacroRecorder::mouseButton(const QList<MacroAction>& actions, Edge edge,
                                                             int button, bool onControl, qint64 timeMs,
                                                             StandardDelay delay) {
    if (!m_recording || onControl)
        return std::nullopt;
    MacroAction event;
    event.type = MacroAction::MouseButton;
    event.webCode = QString::number(button);
    event.action = edge == Edge::Press ? QStringLiteral("mousedown") : QStringLiteral("mouseup");
    return append(actions, event, timeMs, delay);
}

QList<MacroAction> MacroRecorder::append(QList<MacroAction> actions, MacroAction event, qint64 timeMs,
                                         StandardDelay delay) {
    // The mouse holds a delay in 16 bits; a clock that went back counts as no time.
    const qint64 measured = std::clamp<qint64>(timeMs - m_lastEventMs, 0, MacroAction::MaxDelay);
    m_lastEventMs = timeMs;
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
