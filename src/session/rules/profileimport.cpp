#include "session/rules/profileimport.h"

#include "session/profilestore.h"
#include "session/recordidentity.h"
#include "session/rules/profileexportfile.h"
#include "session/rules/profilenamerules.h"
#include "session/rules/refusalmessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {

const ImportRefusal NotJson{QStringLiteral("importFail"), QStringLiteral("failTypeError")};
const ImportRefusal NotAProfileFile{QStringLiteral("errorType"), {}};
const ImportRefusal OtherProduct{QStringLiteral("notApplicable"), {}};
const ImportRefusal ListFull{QStringLiteral("importFail"), QStringLiteral("maxLimit")};

// Any JSON text, as a file may hold a number or a text; QJsonDocument alone reads only lists and objects.
std::optional<QJsonValue> parseJson(const QString& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson('[' + text.toUtf8() + ']', &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

QString freeName(const QString& name, const QList<ProfileRecord>& profiles) {
    QString candidate = name;
    for (int number = 1; profileNameTaken(candidate, profiles); ++number)
        candidate = name + QLatin1Char('(') + QString::number(number) + QLatin1Char(')');
    return candidate;
}

} // namespace

ImportOutcome importProfile(const QByteArray& file, const QString& deviceName,
                            const QList<ProfileRecord>& profiles) {
    if (file.size() > MaxImportFileSize)
        return NotAProfileFile;
    // Read as text, so a byte-order mark is dropped and invalid bytes are replaced as a text reader would.
    const QString text = QString::fromUtf8(file);
    if (text.isEmpty())
        return std::monostate{};
    const std::optional<QJsonValue> json = parseJson(text);
    if (!json || json->isNull())
        return NotJson;
    // A number, a text or a list reads as an object without members.
    const QJsonObject object = json->toObject();
    const QJsonValue deviceModel = object.value(ProfileExportFile::DeviceModel);
    const QJsonValue profileData = object.value(ProfileExportFile::ProfileData);
    if (!deviceModel.isString() || deviceModel.toString().isEmpty() || !profileData.isObject() ||
        !ProfileRecord::hasRecordShape(profileData.toObject()))
        return NotAProfileFile;
    if (deviceModel.toString() != deviceName)
        return OtherProduct;
    if (profiles.size() >= ProfileStore::MaxProfiles)
        return ListFull;
    ProfileRecord profile = ProfileRecord::fromJson(profileData.toObject());
    profile.name = freeName(profile.name, profiles);
    profile.active = false;
    profile.id = RecordIdentity::fresh();
    // A hand-made file's links could name a program another profile of the list has: it imports unlinked.
    profile.links.clear();
    return profile;
}

Failure failureOf(const ImportRefusal& refusal) {
    return Failure{refusal == ListFull ? Failure::Kind::Refused : Failure::Kind::Invalid,
                   refusal.descriptionKey,
                   {},
                   RefusalMessages::import(refusal),
                   refusal.toastKey};
}
