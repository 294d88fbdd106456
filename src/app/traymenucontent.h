#pragma once

#include "session/recordref.h"

#include <QList>
#include <QString>

// Everything the tray icon shows, in the words of the current language: its tooltip and its menu.
struct TrayMenuContent {
    struct Profile {
        QString name;  // as shown
        RecordRef ref; // names it in profileChosen
    };

    struct Mouse {
        QString device;  // names the mouse in profileChosen
        QString heading; // the disabled line above its profiles
        QList<Profile> profiles;
        int activeProfile = 0;
        bool activating = false; // its profiles are disabled meanwhile
    };

    QString toolTip;
    QList<Mouse> mice;
    QString noMouse; // the disabled line shown instead of the mice when there are none
    QString startAtLogin;
    bool startsAtLogin = false;
    QString quit;
};
