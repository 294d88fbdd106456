#include "session/macrostore.h"

#include "protocol/jsonvalues.h"
#include "session/settingsstore.h"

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

// What a stored text holds; no text and JSON null hold no macros.
struct StoredMacros {
    enum Kind { Absent, Readable, Unreadable };
    Kind kind = Absent;
    QList<MacroRecord> macros;
    QString problem;
};

StoredMacros readStored(const std::optional<QString>& text) {
    if (!text || text->trimmed() == u"null")
        return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return {StoredMacros::Unreadable, {}, error.errorString()};
    if (!doc.isArray())
        return {StoredMacros::Unreadable, {}, QStringLiteral("not a list")};

    StoredMacros stored{StoredMacros::Readable, {}, {}};
    const QJsonArray list = doc.array();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!hasMacroShape(list.at(i)))
            return {StoredMacros::Unreadable, {}, QStringLiteral("entry %1 is not a macro record").arg(i)};
        stored.macros.append(MacroRecord::fromJson(list.at(i).toObject()));
    }
    return stored;
}

QJsonArray jsonList(const QList<MacroRecord>& macros) {
    QJsonArray list;
    for (const auto& record : macros)
        list.append(record.toJson());
    return list;
}

QString storedText(const QList<MacroRecord>& macros) {
    return QString::fromUtf8(QJsonDocument(jsonList(macros)).toJson(QJsonDocument::Compact));
}

// Keeps a stored text that cannot be read under a key of its own beside the original, so that replacing
// the original loses nothing; a text that an earlier reading kept already is not kept twice.
QString keepAside(SettingsStore& settings, const QString& key, const QString& text) {
    for (int n = 1;; ++n) {
        const QString asideKey = QStringLiteral("%1.unreadable-%2").arg(key).arg(n);
        const std::optional<QString> kept =
            settings.update(asideKey, [&text](const std::optional<QString>& existing) {
                return existing ? existing : std::optional<QString>(text);
            });
        if (kept == text)
            return asideKey;
    }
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
    return jsonList(m_macros);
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

    // An unreadable stored text is kept aside before the first change replaces it.
    bool applied = false;
    for (;;) {
        std::optional<QString> unreadable;
        QString problem;
        const std::optional<QString> result =
            m_settings.update(m_key, [&](const std::optional<QString>& current) {
                const StoredMacros stored = readStored(current);
                if (stored.kind == StoredMacros::Unreadable && current != m_keptAside) {
                    unreadable = current;
                    problem = stored.problem;
                    return current;
                }
                const auto next = allowed(stored.macros);
                applied = next.has_value();
                return next && *next != stored.macros ? std::optional(storedText(*next)) : current;
            });
        if (!unreadable) {
            adopt(readStored(result).macros);
            return applied;
        }
        setAside(*unreadable, problem);
    }
}

void MacroStore::load() {
    const std::optional<QString> text = m_settings.get(m_key);
    const StoredMacros stored = readStored(text);
    if (stored.kind == StoredMacros::Unreadable && text != m_keptAside)
        setAside(*text, stored.problem);
    adopt(stored.macros);
}

void MacroStore::setAside(const QString& text, const QString& problem) {
    m_keptAside = text;
    qCWarning(lcMacros).noquote()
        << QStringLiteral("The stored macros of %1 cannot be read (%2). They are kept under \"%3\"; the "
                          "macro list starts empty.")
               .arg(m_productName, problem, keepAside(m_settings, m_key, text));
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
