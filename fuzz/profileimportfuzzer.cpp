#include "fuzzinput.h"
#include "session/profilestore.h"
#include "session/rules/profileexportfile.h"
#include "session/rules/profileimport.h"
#include "session/rules/profilenamerules.h"

namespace {

const QString Product = QStringLiteral("KRV512QX");

ProfileRecord named(const QString& name) {
    ProfileRecord profile;
    profile.name = name;
    return profile;
}

// A stored list that holds the imported name and some of the names it would be renamed to, as the bits of
// the mask say, so that the free name is looked for past gaps.
QList<ProfileRecord> crowdedList(const QString& name, uint8_t mask) {
    QList<ProfileRecord> profiles{named(name)};
    for (int number = 1; number < 8 && profiles.size() < ProfileStore::MaxProfiles; ++number) {
        if (mask & (1 << number))
            profiles.append(named(name + QLatin1Char('(') + QString::number(number) + QLatin1Char(')')));
    }
    return profiles;
}

// The free name the import must choose: the name itself or the first "name(n)" no stored profile has.
QString firstFreeName(const QString& name, const QList<ProfileRecord>& profiles) {
    if (!profileNameTaken(name, profiles))
        return name;
    for (int number = 1;; ++number) {
        const QString candidate = name + QLatin1Char('(') + QString::number(number) + QLatin1Char(')');
        if (!profileNameTaken(candidate, profiles))
            return candidate;
    }
}

} // namespace

// The first byte shapes the stored list; the rest is the chosen file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t mask = data[0];
    const QByteArray file = fuzzBytes(data + 1, size - 1);

    const ImportOutcome alone = importProfile(file, Product, {});
    const auto* profile = std::get_if<ProfileRecord>(&alone);
    if (!profile) {
        // A refusal for the file itself does not turn into an import when the list changes.
        require(importProfile(file, Product, crowdedList({}, mask)) == alone);
        return 0;
    }
    require(ProfileRecord::hasRecordShape(profile->toJson()));
    require(ProfileRecord::fromJson(profile->toJson()) == *profile);
    require(!profile->active);
    require(!profile->id.isEmpty());
    // What is imported exports to a file that imports as the same profile, under an identity of its own.
    const ImportOutcome again = importProfile(ProfileExportFile::content(Product, *profile), Product, {});
    const auto* reimported = std::get_if<ProfileRecord>(&again);
    require(reimported != nullptr && reimported->id != profile->id);
    ProfileRecord sameIdentity = *reimported;
    sameIdentity.id = profile->id;
    require(sameIdentity == *profile);
    require(std::holds_alternative<ImportRefusal>(importProfile(file, Product + u'!', {})));

    const QList<ProfileRecord> stored = crowdedList(profile->name, mask);
    const ImportOutcome beside = importProfile(file, Product, stored);
    if (stored.size() >= ProfileStore::MaxProfiles) {
        require(std::holds_alternative<ImportRefusal>(beside));
        return 0;
    }
    const auto* renamed = std::get_if<ProfileRecord>(&beside);
    require(renamed != nullptr);
    require(renamed->name == firstFreeName(profile->name, stored));
    ProfileRecord unrenamed = *renamed;
    unrenamed.name = profile->name;
    unrenamed.id = profile->id;
    require(unrenamed == *profile);
    return 0;
}
