#pragma once

#include "session/settingsnotice.h"
#include "ui/shell/toastdescription.h"

#include <QObject>
#include <QString>

class SettingsStore;
class ToastModel;

// Tells the configurator's user in toasts what the settings store noticed: a file or stored data kept aside
// because it could not be read, changes that could not be saved (the program goes on with them in memory),
// and those changes saved after all.
class SettingsAlerts : public QObject {
    Q_OBJECT

public:
    // A lasting toast at the top of the window.
    static ToastDescription alertFor(const SettingsNotice& notice);

    // Everything the store notices from now on; it tells notices from the event loop, so one made before
    // then, while the store was opened, still arrives.
    SettingsAlerts(SettingsStore& settings, ToastModel& toasts, QObject* parent = nullptr);
};
