#include "session/macrostore.h"

#include "protocol/jsonvalues.h"
#include "session/recordidentity.h"
#include "session/settingslayout.h"
#include "session/settingsstore.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int IntMin = std::numeric_limits<int>::min();
constexpr int IntMax = std::numeric_limits<int>::max();

bool hasActionShape(const QJsonValue& value) {
    const QJsonObject action = value.toObject();
    if (!value.isObject() || !action.value(QLatin1StringView("id")).isString() ||
        !action.value(QLatin1StringView("action")).isString())
        return false;
    const auto type = JsonValues::wholeNumber(action.value(QLatin1StringView("type")), IntMin, IntMax);
    if (!type)
        return false;
    if (*type == MacroAction::Delay)
        return action.value(QLatin1StringView("delay")).isDouble();
    const QJsonValue webCode = action.value(QLatin1StringView("webCode"));
    return webCode.isString() || webCode.isDouble();
}

bool hasMacroShape(const QJsonValue& value) {
    const QJsonObject macro = value.toObject();
    const QJsonValue actions = macro.value(QLatin1StringView("actions"));
    if (!value.isObject() || !macro.value(QLatin1StringView("name")).isString() ||
        !JsonValues::wholeNumber(macro.value(QLatin1StringView("type")), IntMin, IntMax) ||
        !actions.isArray())
        return false;
    const QJsonArray steps = actions.toArray();
    return std::all_of(steps.begin(), steps.end(), hasActionShape);
}

using StoredMacros = StoredRecordList<MacroRecord>;

// The 32-macro limit holds for growing lists: a longer list written by another program may still shrink.
SharedRecordList<MacroRecord>::Policy macroPolicy() {
    return {{QStringLiteral("macro record"), hasMacroShape, false},
            {},
            [](const QList<MacroRecord>& before, const QList<MacroRecord>& after) {
                return after.size() <= MacroStore::MaxMacros || after.size() <= before.size();
            },
            QStringLiteral("macros"),
            QStringLiteral("the macro list starts empty.")};
}

} // namespace

MacroStore::MacroStore(SettingsStore& settings, QObject* parent)
    : QObject(parent), m_list(settings, macroPolicy(), [this] { emit macroListChanged(); }) {
    connect(&settings, &SettingsStore::changedExternally, this,
            [this](const QStringList& keys) { m_list.reloadIfChanged(keys); });
    connect(&settings, &SettingsStore::changedHere, this,
            [this](const QString& key) { m_list.reloadIfChanged({key}); });
}

QString MacroStore::storageKey(const QString& productName) {
    return SettingsLayout::MacroListPrefix + productName;
}

std::optional<int> MacroStore::indexAfterDeletion(int macroIndex, int deletedIndex) {
    if (macroIndex == deletedIndex)
        return std::nullopt;
    return macroIndex > deletedIndex ? macroIndex - 1 : macroIndex;
}

QList<MouseKey> MacroStore::keysAfterDeletion(QList<MouseKey> keys, int deletedIndex,
                                              const QList<MouseKey>& factoryKeys) {
    for (MouseKey& key : keys) {
        if (!key.function().hasType(ButtonFunctionType::Macro))
            continue;
        if (const auto index = indexAfterDeletion(key.code1, deletedIndex)) {
            key.code1 = quint8(*index);
            continue;
        }
        const auto factory =
            std::find_if(factoryKeys.begin(), factoryKeys.end(),
                         [&key](const MouseKey& candidate) { return candidate.index == key.index; });
        key.keyName = factory == factoryKeys.end() ? QString() : factory->keyName;
        key.setFunction(factory == factoryKeys.end() ? ButtonFunction{} : factory->function());
    }
    return keys;
}

QList<MouseKey> MacroStore::keysWithMacroTypes(QList<MouseKey> keys, const QList<MacroRecord>& macros,
                                               int below) {
    const qsizetype limit = std::min<qsizetype>(below, macros.size());
    for (MouseKey& key : keys) {
        if (key.function().hasType(ButtonFunctionType::Macro) && key.code1 < limit)
            key.code3 = quint8(macros.at(key.code1).type);
    }
    return keys;
}

QJsonArray MacroStore::macroListJson() const {
    return StoredMacros::json(macroList());
}

QList<MacroRecord> MacroStore::initMacro(const QString& productName) {
    const bool renamed = !m_bound || productName != m_list.productName();
    m_bound = true;
    m_list.bind(storageKey(productName), productName);
    if (renamed)
        emit productNameChanged();
    return macroList();
}

bool MacroStore::setMacroList(const QList<MacroRecord>& macros) {
    return apply([&macros](const QList<MacroRecord>&) { return std::optional(macros); });
}

bool MacroStore::setMacroList(const Change& change) {
    return apply([&change](QList<MacroRecord> stored) { return std::optional(change(std::move(stored))); });
}

RecordRef MacroStore::refAt(int index) const {
    return index >= 0 && index < macroList().size() ? RecordIdentity::refOf(macroList().at(index))
                                                    : RecordRef{};
}

std::optional<MacroRecord> MacroStore::find(const RecordRef& macro) const {
    const std::optional<qsizetype> index = RecordIdentity::find(macroList(), macro);
    return index ? std::optional(macroList().at(*index)) : std::nullopt;
}

bool MacroStore::createMacro(const QString& name) {
    return apply([&name](QList<MacroRecord> macros) {
        macros.append(MacroRecord{name, 0, {}, RecordIdentity::fresh()});
        return std::optional(macros);
    });
}

bool MacroStore::changeMacroAction(int index, const QList<MacroAction>& actions) {
    return editAt(index, [&actions](MacroRecord& macro) { macro.actions = actions; });
}

bool MacroStore::changeMacroName(int index, const QString& name) {
    return editAt(index, [&name](MacroRecord& macro) { macro.name = name; });
}

QList<MacroRecord> MacroStore::changeMacroType(int index, int type) {
    editAt(index, [type](MacroRecord& macro) { macro.type = type; });
    return macroList();
}

QList<MacroRecord> MacroStore::changeMacro(int index, const MacroRecord& record) {
    editAt(index, [&record](MacroRecord& macro) {
        const QString id = macro.id;
        macro = record;
        macro.id = id;
    });
    return macroList();
}

bool MacroStore::checkName(const QString& name) const {
    return std::any_of(macroList().begin(), macroList().end(),
                       [&name](const MacroRecord& macro) { return macro.name == name; });
}

std::optional<int> MacroStore::deleteMacro(const RecordRef& macro) {
    std::optional<int> deleted;
    apply([&](QList<MacroRecord> macros) -> std::optional<QList<MacroRecord>> {
        const std::optional<qsizetype> index = RecordIdentity::find(macros, macro);
        deleted = index ? std::optional(int(*index)) : std::nullopt;
        if (!index)
            return std::nullopt;
        macros.removeAt(*index);
        return macros;
    });
    return deleted;
}

bool MacroStore::editAt(int index, const std::function<void(MacroRecord&)>& edit) {
    return apply([&](QList<MacroRecord> macros) -> std::optional<QList<MacroRecord>> {
        if (index < 0 || index >= macros.size())
            return std::nullopt;
        edit(macros[index]);
        return macros;
    });
}
