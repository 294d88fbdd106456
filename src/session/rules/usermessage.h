#pragma once

#include "keys/translate.h"

#include <QString>

// A message for the user: a text key looked up in the current language, or a text that reads the same in
// every language.
struct UserMessage {
    QString key;
    QString fixedText;

    static UserMessage fromKey(const QString& key) { return {key, {}}; }
    static UserMessage fixed(const QString& text) { return {{}, text}; }

    QString text(const Translate& translate) const { return key.isEmpty() ? fixedText : translate(key); }

    friend bool operator==(const UserMessage&, const UserMessage&) = default;
};
