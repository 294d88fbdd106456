#include "session/rules/profileexportfile.h"

#include "protocol/jsontextwriter.h"
#include "session/rules/safefilename.h"

QByteArray ProfileExportFile::content(const QString& deviceModel, const ProfileRecord& profile) {
    ProfileRecord exported = profile;
    exported.id.clear();
    exported.links.clear();
    return JsonTextWriter::object([&](JsonFieldSink& file) {
        file.text(DeviceModel, deviceModel);
        file.object(ProfileData, [&exported](JsonFieldSink& record) { exported.writeFields(record); });
    });
}

QString ProfileExportFile::fileName(const QString& profileName, const Translate& translate) {
    return safeFileName(translate(profileName), QStringLiteral(".json"));
}
