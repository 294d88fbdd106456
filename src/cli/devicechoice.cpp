#include "cli/devicechoice.h"

#include "session/device/deviceconnection.h"
#include "session/macrostore.h"
#include "session/profilestore.h"
#include "session/settingsstore.h"

#include <QStringList>

#include <algorithm>

DeviceChoice::DeviceChoice(QList<HidDeviceEntry> devices, QString asked)
    : m_devices(std::move(devices)), m_asked(std::move(asked)) {}

CommandFailure DeviceChoice::nothingFound() {
    return {ExitCode::NoDevice, QStringLiteral("no KRV512QX mouse or receiver found")};
}

bool DeviceChoice::isPresent(const QString& productName) const {
    return std::any_of(m_devices.begin(), m_devices.end(), [&productName](const HidDeviceEntry& entry) {
        return entry.productName == productName;
    });
}

QString DeviceChoice::found() const {
    QStringList names;
    for (const HidDeviceEntry& entry : m_devices)
        names.append(QLatin1Char('"') + entry.productName + QLatin1Char('"'));
    return names.join(QStringLiteral(", "));
}

std::optional<CommandFailure> DeviceChoice::refusalToOpen() const {
    if (m_devices.isEmpty())
        return nothingFound();
    if (!m_asked.isEmpty() && !isPresent(m_asked))
        return CommandFailure{ExitCode::NoDevice,
                              QStringLiteral("no device named \"%1\"; found %2").arg(m_asked, found())};
    return std::nullopt;
}

std::variant<QString, CommandFailure> DeviceChoice::storedProduct(const SettingsStore& settings) const {
    if (!m_asked.isEmpty()) {
        const bool stored = settings.get(ProfileStore::storageKey(m_asked)).has_value() ||
                            settings.get(MacroStore::storageKey(m_asked)).has_value();
        if (isPresent(m_asked) || stored)
            return m_asked;
        QString message =
            QStringLiteral("no device named \"%1\" is plugged in and no profiles or macros are stored for it")
                .arg(m_asked);
        if (!m_devices.isEmpty())
            message += QStringLiteral("; found ") + found();
        return CommandFailure{ExitCode::NoDevice, message};
    }
    if (m_devices.isEmpty()) {
        CommandFailure failure = nothingFound();
        failure.message += QStringLiteral("; --device NAME names the product whose stored lists to use");
        return failure;
    }
    return DeviceConnection::chooseDevice(m_devices, {})->productName;
}
