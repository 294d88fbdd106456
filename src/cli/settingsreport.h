#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class SettingsStore;

// What the command line tells the user about the settings file after a command: each line stands alone on
// stderr, in English.
class SettingsReport {
public:
    // What was kept aside or could not be read, oldest first.
    static QStringList notices(const SettingsStore& settings);
    // Why a change the command made did not reach the file; nothing when every change did.
    static std::optional<QString> unsaved(const SettingsStore& settings);
};
