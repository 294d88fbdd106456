#include "session/macrostore.h"

#include "protocol/jsonvalues.h"
#include "session/settingsstore.h"
#include "session/storedrecordlist.h"

#include <QJsonDocument>
#include <QLoggingCategory>

#include <algorithm>
#include <limits>

Q_LOGGING_CATEGORY(lcMacros, "krv.session.macros")

namespace {

const QString KeyPrefix = QStringLiteral("macro_");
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

const StoredMacros::Reading MacroReading{QStringLiteral("macro record"), hasMacroShape, false};

StoredMacros readStored(const std::optional<QString>& text) {
    return StoredMacros::read(text, MacroReading);
}

} // namespace

MacroStore::MacroStore(SettingsStore& settings, QObject* parent) : QObject(parent), m_settings(settings) {
    connect(&m_settings, &SettingsStore::changedExternally, this, &MacroStore::reloadChanged);
}

QString MacroStore::storageKey(const QString& productName) {
    return KeyPrefix + productName;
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

QJsonArray MacroStore::macroListJson() const {
    return StoredMacros::json(m_macros);
}

QList<MacroRecord> MacroStore::initMacro(const QString& productName) {
    const bool renamed = m_key.isEmpty() || productName != m_productName;
    m_productName = productName;
    m_key = storageKey(productName);
    m_keptAside.reset();
    load();
    if (renamed)
        emit productNameChanged();
    return m_macros;
}

bool MacroStore::setMacroList(const QList<MacroRecord>& macros) {
    return apply([&macros](const QList<MacroRecord>&) { return std::optional(macros); });
}

bool MacroStore::setMacroList(const Change& change) {
    return apply([&change](QList<MacroRecord> stored) { return std::optional(change(std::move(stored))); });
}

bool MacroStore::createMacro(const QString& name) {
    return apply([&name](QList<MacroRecord> macros) {
        macros.append(MacroRecord{name, 0, {}});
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
    return m_macros;
}

QList<MacroRecord> MacroStore::changeMacro(int index, const MacroRecord& record) {
    editAt(index, [&record](MacroRecord& macro) { macro = record; });
    return m_macros;
}

bool MacroStore::checkName(const QString& name) const {
    return std::any_of(m_macros.begin(), m_macros.end(),
                       [&name](const MacroRecord& macro) { return macro.name == name; });
}

bool MacroStore::deleteMacro(int index) {
    return apply([index](QList<MacroRecord> macros) -> std::optional<QList<MacroRecord>> {
        if (index < 0 || index >= macros.size())
            return std::nullopt;
        macros.removeAt(index);
        return macros;
    });
}

bool MacroStore::editAt(int index, const std::function<void(MacroRecord&)>& edit) {
    return apply([&](QList<MacroRecord> macros) -> std::optional<QList<MacroRecord>> {
        if (index < 0 || index >= macros.size())
            return std::nullopt;
        edit(macros[index]);
        return macros;
    });
}

bool MacroStore::apply(const Edit& edit) {
    const auto allowed = [&edit](const QList<MacroRecord>& stored) -> std::optional<QList<MacroRecord>> {
        std::optional<QList<MacroRecord>> next = edit(stored);
        if (next && next->size() > MaxMacros && next->size() > stored.size())
            return std::nullopt;
        return next;
    };
    if (m_key.isEmpty()) {
        const auto next = allowed(m_macros);
        if (next)
            adopt(*next);
        return next.has_value();
    }

    const auto changed = StoredMacros::change(
        m_settings, m_key, MacroReading, QList<MacroRecord>(), m_keptAside, allowed,
        [this](const QString& text, const QString& problem) { setAside(text, problem); });
    adopt(changed.stored);
    return changed.applied;
}

void MacroStore::load() {
    const std::optional<QString> text = m_settings.get(m_key);
    const StoredMacros stored = readStored(text);
    if (stored.kind == StoredMacros::Unreadable && text != m_keptAside)
        setAside(*text, stored.problem);
    adopt(stored.records);
}

void MacroStore::setAside(const QString& text, const QString& problem) {
    m_keptAside = text;
    qCWarning(lcMacros).noquote()
        << QStringLiteral("The stored macros of %1 cannot be read (%2). They are kept under \"%3\"; the "
                          "macro list starts empty.")
               .arg(m_productName, problem, m_settings.keepAside(m_key, text));
}

void MacroStore::reloadChanged(const QStringList& keys) {
    if (!m_key.isEmpty() && keys.contains(m_key))
        load();
}

void MacroStore::adopt(const QList<MacroRecord>& macros) {
    if (macros == m_macros)
        return;
    m_macros = macros;
    emit macroListChanged();
}
