#pragma once

#include <QByteArray>
#include <QString>

// One key or mouse-button event of a macro on its way into the macro memory, with the time the mouse
// waits after it.
struct MacroEvent {
    static constexpr int RecordSize = 4;
    static constexpr int MinDelay = 2; // the mouse cannot play an event with no time after it

    int code = 0;   // HID keyboard usage, or the mouse button bit
    QString action; // "keydown", "keyup", "mousedown", "mouseup"
    int delay = 0;  // milliseconds, 0 to 65535

    // The 4-byte event record; last marks the macro's final event.
    QByteArray record(bool last) const;

    friend bool operator==(const MacroEvent&, const MacroEvent&) = default;
};
