#pragma once

#include "keys/translate.h"
#include "session/profilerecord.h"

#include <QByteArray>
#include <QString>

// The file a profile is exported to and imported from: one compact JSON object in UTF-8 without a
// byte-order mark, holding the product name of the mouse it was written for, then the profile record as
// stored (its active flag included), without its id and its program links.
class ProfileExportFile {
public:
    static inline const QString DeviceModel = QStringLiteral("deviceModel");
    static inline const QString ProfileData = QStringLiteral("profileData");

    static QByteArray content(const QString& deviceModel, const ProfileRecord& profile);

    // The profile's name as the list shows it, made a plain file name, with ".json". translate gives the
    // catalogue text of a key and any other text unchanged (as LanguageSelection::t does), so the onboard
    // profile is saved under its name in the current language.
    static QString fileName(const QString& profileName, const Translate& translate);
};
