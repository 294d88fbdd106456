#include "cli/terminaltext.h"

bool TerminalText::isControl(QChar character) {
    const char16_t code = character.unicode();
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

QString TerminalText::escaped(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar character : text) {
        if (isControl(character))
            shown += QStringLiteral("\\x%1").arg(character.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += character;
    }
    return shown;
}
