#pragma once

#include "hid/hidtypes.h"

#include <QList>
#include <QString>

#include <functional>

// The devices the user has granted, remembered across runs by what identifies a device the same way after
// a replug or a restart: vendor id, product id, serial number and interface.
class GrantStore {
public:
    // Where the list is kept, as JSON text; the application wires these to its settings.
    struct Persistence {
        std::function<QString()> load;
        std::function<void(const QString&)> save;
    };

    // The configurator's settings key for the list, which the command line reads too.
    static inline const QString SettingsKey = QStringLiteral("hidGrants");

    explicit GrantStore(Persistence persistence);

    bool isGranted(const HidDeviceInfo& info) const;
    void grant(const HidDeviceInfo& info);

private:
    struct Grant {
        int vendorId = -1;
        int productId = -1;
        QString serialNumber;
        int interfaceNumber = -1;
        friend bool operator==(const Grant&, const Grant&) = default;
    };

    static Grant grantOf(const HidDeviceInfo& info);
    QList<Grant> load() const;

    Persistence m_persistence;
};
