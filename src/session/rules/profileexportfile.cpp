#include "session/rules/profileexportfile.h"

#include "protocol/orderedjson.h"
#include "session/rules/safefilename.h"

#include <QJsonObject>

const JsonLayout& ProfileExportFile::jsonLayout() {
    static const JsonLayout layout{{DeviceModel, ProfileData}, {{ProfileData, &ProfileRecord::jsonLayout()}}};
    return layout;
}

QByteArray ProfileExportFile::content(const QString& deviceModel, const ProfileRecord& profile) {
    ProfileRecord exported = profile;
    exported.id.clear();
    return OrderedJson::compact(QJsonObject{{DeviceModel, deviceModel}, {ProfileData, exported.toJson()}},
                                jsonLayout());
}

QString ProfileExportFile::fileName(const QString& profileName, const Translate& translate) {
    return safeFileName(translate(profileName), QStringLiteral(".json"));
}
