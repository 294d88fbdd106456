#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The project's udev rule: what it is called and holds, where udev looks for it, and the commands that put
// it in place and apply it. The devices it covers are the ones the program diagnoses.
namespace UdevRule {

// The mouse on its cable and its receiver.
inline const QList<int> VendorIds{0xA8A4, 0xA8A5};

inline const QString FileName = QStringLiteral("70-krv512qx.rules");

// udev's folders, the first overriding the later ones for a file of the same name.
QStringList folders();

// The rule's lines, as packaging/ ships them.
QStringList lines();

// Writes the rule into /etc/udev/rules.d and applies it to the plugged-in devices: one line for a shell,
// since the rule may be nowhere on the computer yet.
QString installCommand();
// Lets udev read its rules again and apply them to the plugged-in devices.
QString applyCommand();

} // namespace UdevRule
