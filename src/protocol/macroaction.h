#pragma once

#include "protocol/jsonfieldsink.h"

#include <QJsonObject>
#include <QString>

// One step of a macro as the macro list stores it. The field names are those of the stored list.
struct MacroAction {
    enum Type { Key = 1, Delay = 2, MouseButton = 3 };
    static constexpr int MaxDelay = 65535; // the mouse holds a delay in 16 bits

    QString id; // identifies the step while the list is edited; never sent to the mouse
    int type = 0;
    QString webCode; // key: W3C code value; mouse button: the platform's button number as text
    QString action;  // "keydown", "keyup", "mousedown", "mouseup"; for a delay "" or "time"
    int delay = 0;   // whole milliseconds; 0 = not entered yet

    // The members in their stored order: a delay has no webCode, the other steps no delay.
    void writeFields(JsonFieldSink& sink) const;
    QJsonObject toJson() const;
    // A webCode stored as a number reads as its text, so 2 and "2" mean the same button. A delay is
    // brought into 0 to MaxDelay; members that are missing or mistyped read as 0 or the empty text.
    static MacroAction fromJson(const QJsonObject& object);

    friend bool operator==(const MacroAction&, const MacroAction&) = default;
};
