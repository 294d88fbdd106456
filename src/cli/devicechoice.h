#pragma once

#include "cli/commandfailure.h"
#include "hid/hiddeviceentry.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

class SettingsStore;

// Which device a command works through, from the devices present and the product name --device gave
// (empty: none): the device the session is to open, or the product whose stored lists a command uses
// without opening the mouse.
class DeviceChoice {
public:
    DeviceChoice(QList<HidDeviceEntry> devices, QString asked);

    static CommandFailure nothingFound();

    // Why the session cannot open a device as asked; nothing when it can. It opens a single device
    // whatever its name, so a name the user typed must be one present.
    std::optional<CommandFailure> refusalToOpen() const;

    // The product whose stored lists to use: the one named, when it is present or has lists stored, so
    // that a mistyped name never starts lists of its own; otherwise the device the session would open,
    // the cabled mouse before the receiver. Why there is none.
    std::variant<QString, CommandFailure> storedProduct(const SettingsStore& settings) const;

private:
    bool isPresent(const QString& productName) const;
    // The names present, for a message.
    QString found() const;

    QList<HidDeviceEntry> m_devices;
    QString m_asked;
};
