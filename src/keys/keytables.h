#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Symbolic key name ("KC_A", "KC_LCTL", ...) to the HID keyboard usage the mouse is sent for it.
const QHash<QString, quint8>& keyCodeTable();
// Physical key code (W3C UI Events `code`, "KeyA", "ShiftLeft", ...) to symbolic key name.
const QHash<QString, QString>& webCodeMap();
// Symbolic key name to the short label of a macro key box.
const QHash<QString, QString>& keyLabelTable();

// The usage of the key with this physical code; none when the code names no known key.
std::optional<quint8> getKeyUsage(const QString& webCode);
// The key box label of this physical code; empty when the code is unknown or its key has no label.
QString getKeyLabel(const QString& webCode);
// The modifiers of a keyboard modifier byte, left and right alike, in the order CTRL, WIN, ALT, SHIFT.
QStringList getModifierNames(quint8 modifiers);
