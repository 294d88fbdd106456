#pragma once

#include "protocol/macroaction.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// When an event happened: the time it was handled, on the program's clock, and the time stamp the platform
// gave it, on the platform's own clock (none for an event a test or an assistive tool made up). The two
// clocks do not share an origin, so two moments are compared by their stamps when both have one.
struct EventTime {
    EventTime() = default;
    // A moment known only by when it was handled.
    EventTime(qint64 handled) : handledMs(handled) {} // NOLINT(google-explicit-constructor)
    EventTime(qint64 handled, std::optional<qint64> stamp) : handledMs(handled), stampMs(stamp) {}

    qint64 handledMs = 0;
    std::optional<qint64> stampMs;

    // Milliseconds from `earlier` to this moment.
    qint64 since(const EventTime& earlier) const;
};

// Turns what the user presses during a recording into macro actions: each key or mouse button press and
// release is appended, after a delay action when the list already holds something. The delay is the
// standard one while it is on, otherwise the time since the previous event (or since the recording
// started), by the events' own time stamps where they have them.
class MacroRecorder {
public:
    enum class Edge { Press, Release };

    struct StandardDelay {
        bool on = true;
        int value = 50;
    };

    bool recording() const { return m_recording; }
    // start: the moment of the click (or key) on Record or Resume.
    void start(EventTime start);
    void stop();

    // The list with the key appended; nothing when the event is not recorded (not recording, or the
    // automatic repeat of a held key). code: the key's physical code, empty when the platform gives none.
    std::optional<QList<MacroAction>> key(const QList<MacroAction>& actions, Edge edge, QString code,
                                          bool shiftKey, bool autoRepeat, EventTime time,
                                          StandardDelay delay);
    // The same for a mouse button ("0" main, "1" middle, "2" secondary, "3" back, "4" forward). A click
    // on a control or an icon (the recording's own Pause button among them) is not recorded.
    std::optional<QList<MacroAction>> mouseButton(const QList<MacroAction>& actions, Edge edge, int button,
                                                  bool onControl, EventTime time, StandardDelay delay);
    // The list without the recorded action of that identity and the delay that came with it (the one before
    // it, or after it when it comes first): a key press that turned out to be the way out of the recording.
    static QList<MacroAction> withdraw(QList<MacroAction> actions, const QString& id);

    // A new action's identity for the editor, never sent to the mouse.
    static QString newId();

private:
    QList<MacroAction> append(QList<MacroAction> actions, MacroAction event, EventTime time,
                              StandardDelay delay);

    bool m_recording = false;
    EventTime m_lastEvent{0};
};
