#pragma once

#include <QString>
#include <QtGlobal>

// The values of a button function's first byte, as the mouse understands them.
enum class ButtonFunctionType : quint8 {
    Keyboard = 16,
    MouseButton = 32,
    MouseFunction = 33,
    Consumer = 48,
    Macro = 112,
    Dpi = 240,
};

// What one mouse button does, in the four bytes the button block and the function catalogue carry.
struct ButtonFunction {
    quint8 type = 0;
    quint8 code1 = 0;
    quint8 code2 = 0;
    quint8 code3 = 0;

    // Blank or erased on-board memory reads as type 0 or 255: the button has no assignment of its own.
    bool isBlank() const { return type == 0 || type == 255; }
    bool hasType(ButtonFunctionType kind) const { return type == quint8(kind); }
    // The four bytes as "16/0/4/0", for names and messages that show what no list names.
    QString bytesText() const {
        return QStringLiteral("%1/%2/%3/%4").arg(type).arg(code1).arg(code2).arg(code3);
    }

    friend bool operator==(const ButtonFunction&, const ButtonFunction&) = default;
};
