#include "session/mousekeynaming.h"

#include "keys/functioncatalogue.h"
#include "keys/systemkeylist.h"
#include "session/rules/buttonassignment.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNaming, "krv.session.naming")

namespace {

// The shipped key data, read once: every session names buttons from the same files.
struct ShippedKeyData {
    FunctionCatalogue catalogue;
    SystemKeyList systemKeys;

    static const ShippedKeyData& get() {
        static const ShippedKeyData data = load();
        return data;
    }

private:
    static ShippedKeyData load() {
        ShippedKeyData data;
        QString error;
        if (auto catalogue = FunctionCatalogue::load(FunctionCatalogue::ResourcePath, &error))
            data.catalogue = std::move(*catalogue);
        else
            qCWarning(lcNaming).noquote() << error;
        if (auto systemKeys = SystemKeyList::load(SystemKeyList::ResourcePath, &error))
            data.systemKeys = std::move(*systemKeys);
        else
            qCWarning(lcNaming).noquote() << error;
        return data;
    }
};

} // namespace

MouseKeyNaming::MouseKeyNaming(Translate translate) : m_translate(std::move(translate)) {}

QString MouseKeyNaming::name(const ButtonFunction& function, const QList<MacroRecord>& macros) const {
    const ShippedKeyData& shipped = ShippedKeyData::get();
    return ButtonAssignment::fromFunction(shipped.catalogue, shipped.systemKeys.translated(m_translate),
                                          macros, function, m_translate)
        .keyName;
}

QList<MouseKey> MouseKeyNaming::merge(const QList<MouseKey>& modelKeys, const QList<MouseKey>& deviceKeys,
                                      const QList<MacroRecord>& macros) const {
    QList<MouseKey> merged = modelKeys;
    for (qsizetype i = 0; i < merged.size() && i < deviceKeys.size(); ++i) {
        const ButtonFunction function = deviceKeys.at(i).function();
        if (function.isBlank())
            continue;
        merged[i].keyName = name(function, macros);
        merged[i].setFunction(function);
    }
    return merged;
}
