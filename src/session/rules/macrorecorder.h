#pragma once

#include "protocol/macroaction.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// Turns what the user presses during a recording into macro actions: each key or mouse button press and
// release is appended, after a delay action when the list already holds something. The delay is the
// standard one while it is on, otherwise the time since the previous event (or since the recording
// started). Times are the platform's event clock in milliseconds.
class MacroRecorder {
public:
    enum class Edge { Press, Release };

    struct StandardDelay {
        bool on = true;
        int value = 50;
    };

    bool recording() const { return m_recording; }
    void start(qint64 timeMs);
    void stop();

    // The list with the key appended; nothing when the event is not recorded (not recording, or the
    // automatic repeat of a held key). code: the key's physical code, empty when the platform gives none.
    std::optional<QList<MacroAction>> key(const QList<MacroAction>& actions, Edge edge, QString code,
                                          bool shiftKey, bool autoRepeat, qint64 timeMs, StandardDelay delay);
    // The same for a mouse button ("0" main, "1" middle, "2" secondary, "3" back, "4" forward). A click
    // on a control or an icon (the recording's own Pause button among them) is not recorded.
    std::optional<QList<MacroAction>> mouseButton(const QList<MacroAction>& actions, Edge edge, int button,
                                                  bool onControl, qint64 timeMs, StandardDelay delay);

    // A new action's identity for the editor, never sent to the mouse.
    static QString newId();

private:
    QList<MacroAction> append(QList<MacroAction> actions, MacroAction event, qint64 timeMs,
                              StandardDelay delay);

    bool m_recording = false;
    qint64 m_lastEventMs = 0;
};
