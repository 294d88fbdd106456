#include "session/profilerecord.h"

#include "protocol/jsonobjectsink.h"
#include "protocol/jsonvalues.h"

#include <QJsonArray>

#include <algorithm>

namespace {

const QString Name = QStringLiteral("name");
const QString Active = QStringLiteral("active");
const QString MouseKeys = QStringLiteral("mouseKeys");
const QString DefaultConfig = QStringLiteral("defaultConfig");
const QString Id = QStringLiteral("id");
const QString Links = QStringLiteral("links");

} // namespace

void ProfileRecord::writeFields(JsonFieldSink& sink) const {
    sink.text(Name, name);
    sink.boolean(Active, active);
    sink.records(MouseKeys, mouseKeys);
    sink.object(DefaultConfig, [this](JsonFieldSink& config) { defaultConfig.writeFields(config); });
    if (!id.isEmpty())
        sink.text(Id, id);
    if (!links.isEmpty())
        sink.texts(Links, links);
}

QJsonObject ProfileRecord::toJson() const {
    return JsonObjectSink::of(*this);
}

ProfileRecord ProfileRecord::fromJson(const QJsonObject& object) {
    ProfileRecord record;
    record.name = JsonValues::textOr(object, Name);
    record.active = object.value(Active).toBool();
    for (const QJsonValue& key : object.value(MouseKeys).toArray()) {
        if (key.isObject())
            record.mouseKeys.append(MouseKey::fromJson(key.toObject()));
    }
    record.defaultConfig = MouseConfig::fromJson(object.value(DefaultConfig).toObject());
    record.id = JsonValues::textOr(object, Id);
    for (const QJsonValue& link : object.value(Links).toArray()) {
        if (link.isString())
            record.links.append(link.toString());
    }
    return record;
}

bool ProfileRecord::hasRecordShape(const QJsonObject& object) {
    if (!object.value(Name).isString() || !object.value(Active).isBool())
        return false;
    const QJsonValue keys = object.value(MouseKeys);
    const QJsonValue config = object.value(DefaultConfig);
    if (!keys.isArray() || !config.isObject() || !MouseConfig::hasRecordShape(config.toObject()))
        return false;
    const QJsonValue links = object.value(Links);
    if (!links.isUndefined()) {
        const QJsonArray linkList = links.toArray();
        if (!links.isArray() || !std::all_of(linkList.begin(), linkList.end(),
                                             [](const QJsonValue& link) { return link.isString(); }))
            return false;
    }
    const QJsonArray keyList = keys.toArray();
    return std::all_of(keyList.begin(), keyList.end(), [](const QJsonValue& key) {
        return key.isObject() && MouseKey::hasRecordShape(key.toObject());
    });
}
