#include "keys/systemkeylist.h"

#include "keys/cataloguejson.h"

using namespace Qt::StringLiterals;

std::optional<SystemKeyList> SystemKeyList::load(const QString& path, QString* error) {
    try {
        return read(CatalogueJson::readFile(path));
    } catch (const CatalogueFormatError& failure) {
        if (error)
            *error = path + u": "_s + failure.message;
    }
    return std::nullopt;
}

std::optional<SystemKeyList> SystemKeyList::parse(const QByteArray& json, QString* error) {
    try {
        return read(json);
    } catch (const CatalogueFormatError& failure) {
        if (error)
            *error = failure.message;
    }
    return std::nullopt;
}

SystemKeyList SystemKeyList::read(const QByteArray& json) {
    using namespace CatalogueJson;
    const QString system = u"system"_s;
    const QString listPlace = memberPlace(system, u"list"_s);
    const QJsonArray groups = array(object(parseObject(json), system, {}), u"list"_s, system);
    SystemKeyList list;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QString groupPlace = indexPlace(listPlace, g);
        const QString entriesPlace = memberPlace(groupPlace, u"keycodes"_s);
        const QJsonArray entries = array(objectAt(groups, g, listPlace), u"keycodes"_s, groupPlace);
        for (qsizetype e = 0; e < entries.size(); ++e) {
            const QString entryPlace = indexPlace(entriesPlace, e);
            const QJsonObject entry = objectAt(entries, e, entriesPlace);
            list.m_entries.append({text(entry, u"name"_s, entryPlace),
                                   optionalText(entry, u"lang"_s, entryPlace),
                                   buttonFunction(entry, entryPlace)});
        }
    }
    return list;
}

QList<SystemKeyEntry> SystemKeyList::translated(const Translate& translate) const {
    QList<SystemKeyEntry> result = m_entries;
    for (SystemKeyEntry& entry : result) {
        if (!entry.lang.isEmpty())
            entry.name = translate(entry.lang);
    }
    return result;
}
