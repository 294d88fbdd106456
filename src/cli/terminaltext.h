#pragma once

#include <QChar>
#include <QString>

// Text bound for a terminal. Names and other stored or typed text may hold control characters, which a
// terminal would act on (retitle the window, clear the screen, move the cursor) instead of showing.
class TerminalText {
public:
    // C0 controls, DEL and C1 controls.
    static bool isControl(QChar character);
    // The text with each control character written as \xHH, so that the terminal shows it.
    static QString escaped(const QString& text);
};
