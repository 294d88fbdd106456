#pragma once

#include <QString>

// Where each setting lives in the settings folder. A product's macro list and profile list are each a file of
// their own, and so is the mark of a profile load under way: a change to one of them reads and writes only
// that file, whatever else the user has stored, and the mark is taken away by removing its file. Everything
// else shares the folder's main file. A text kept aside because it could not be read stays in the file of
// the key it was kept for.
class SettingsLayout {
public:
    static inline const QString MacroListPrefix = QStringLiteral("macro_");
    static inline const QString ProfileListPrefix = QStringLiteral("nv_mouse_profiles_");
    static inline const QString LoadUnderWayPrefix = QStringLiteral("profile_load_interrupted_");
    static inline const QString MainFileName = QStringLiteral("settings.json");
    static inline const QString LockFileName = QStringLiteral("settings.lock");

    // The name of the file in the folder that holds the key. A product's name (which a device reports) is
    // written so that it cannot leave the folder or name a hidden file.
    static QString fileNameOf(const QString& key);
    // Whether a name in the folder is one of its settings files (not a lock, a temporary or a set-aside one).
    static bool isSettingsFileName(const QString& name);

    // The folder for a location: a path ending in ".json" names the single file older versions kept, and
    // the folder is that path without the suffix; any other path is the folder itself.
    static QString folderOf(const QString& location);
    // The single settings file of older versions, beside the folder; moved into it once.
    static QString formerFileOf(const QString& folder);
    // What that file is renamed to once its values have moved: no version reads it as its settings.
    static QString formerFileBackupOf(const QString& folder);
};
