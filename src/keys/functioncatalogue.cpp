#include "keys/functioncatalogue.h"

#include "keys/cataloguejson.h"

using namespace Qt::StringLiterals;

namespace {

QString sectionName(FunctionCatalogue::Section section) {
    switch (section) {
    case FunctionCatalogue::Section::SystemKey:
        return u"systemKey"_s;
    case FunctionCatalogue::Section::Keyboard:
        return u"Keyboard"_s;
    case FunctionCatalogue::Section::Other:
        break;
    }
    return u"Other"_s;
}

QList<CatalogueGroup> readSection(const QJsonObject& root, FunctionCatalogue::Section section) {
    using namespace CatalogueJson;
    const QString name = sectionName(section);
    const QString listPlace = memberPlace(name, u"list"_s);
    const QJsonArray list = array(object(root, name, {}), u"list"_s, name);
    QList<CatalogueGroup> groups;
    for (qsizetype g = 0; g < list.size(); ++g) {
        const QString groupPlace = indexPlace(listPlace, g);
        const QJsonObject groupObject = objectAt(list, g, listPlace);
        CatalogueGroup group{text(groupObject, u"name"_s, groupPlace), {}};
        const QString entriesPlace = memberPlace(groupPlace, u"keycodes"_s);
        const QJsonArray entries = array(groupObject, u"keycodes"_s, groupPlace);
        for (qsizetype e = 0; e < entries.size(); ++e) {
            const QString entryPlace = indexPlace(entriesPlace, e);
            const QJsonObject entry = objectAt(entries, e, entriesPlace);
            group.entries.append({text(entry, u"name"_s, entryPlace), text(entry, u"desc"_s, entryPlace),
                                  buttonFunction(entry, entryPlace)});
        }
        groups.append(group);
    }
    return groups;
}

} // namespace

std::optional<FunctionCatalogue> FunctionCatalogue::load(const QString& path, QString* error) {
    try {
        return read(CatalogueJson::readFile(path));
    } catch (const CatalogueFormatError& failure) {
        if (error)
            *error = path + u": "_s + failure.message;
    }
    return std::nullopt;
}

std::optional<FunctionCatalogue> FunctionCatalogue::parse(const QByteArray& json, QString* error) {
    try {
        return read(json);
    } catch (const CatalogueFormatError& failure) {
        if (error)
            *error = failure.message;
    }
    return std::nullopt;
}

FunctionCatalogue FunctionCatalogue::read(const QByteArray& json) {
    const QJsonObject root = CatalogueJson::parseObject(json);
    FunctionCatalogue catalogue;
    for (const Section section : {Section::SystemKey, Section::Keyboard, Section::Other})
        catalogue.m_sections[std::size_t(section)] = readSection(root, section);
    return catalogue;
}

const QList<CatalogueGroup>& FunctionCatalogue::groups(Section section) const {
    return m_sections[std::size_t(section)];
}

std::optional<FunctionCatalogue::Match> FunctionCatalogue::find(const ButtonFunction& function) const {
    for (const Section section : {Section::SystemKey, Section::Other, Section::Keyboard}) {
        for (const CatalogueGroup& group : groups(section)) {
            for (const CatalogueEntry& entry : group.entries) {
                if (entry.function == function)
                    return Match{section, entry};
            }
        }
    }
    return std::nullopt;
}

std::optional<CatalogueEntry> FunctionCatalogue::findKeyboardKey(quint8 usage) const {
    for (const CatalogueGroup& group : groups(Section::Keyboard)) {
        for (const CatalogueEntry& entry : group.entries) {
            if (entry.function.code1 == 0 && entry.function.code2 == usage)
                return entry;
        }
    }
    return std::nullopt;
}
