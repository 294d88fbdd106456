#pragma once

#include "connecteddetail.h"
#include "devicerig.h"
#include "keys/buttonfunction.h"
#include "ui/detail/keys/keymapviewmodel.h"
#include "ui/shell/toastmodel.h"

#include <QString>
#include <QVariant>

// The key map of a detail screen on the cabled mouse, in English, with toasts that stay until read.
struct KeyMapRig {
    KeyMapRig();

    KeyMapViewModel& map() const { return *screen.detail->tab<KeyMapViewModel>(); }
    KeySettingsViewModel& settings() const { return *map().settings(); }
    DeviceSession& session() const { return screen.session(); }
    QVariant label(int row, int role) const;
    // The newest toast's title, taken away; empty when there is none.
    QString told();
    // What the mouse holds for the button.
    ButtonFunction held(int index) const;

    DeviceRig rig;
    ToastModel toasts;
    ConnectedDetail screen;
};
