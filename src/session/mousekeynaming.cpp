#include "session/mousekeynaming.h"

#include "keys/shippedkeydata.h"
#include "session/rules/buttonassignment.h"

MouseKeyNaming::MouseKeyNaming(Translate translate) : m_translate(std::move(translate)) {}

QString MouseKeyNaming::name(const ButtonFunction& function, const QList<MacroRecord>& macros) const {
    const ShippedKeyData& shipped = ShippedKeyData::get();
    return ButtonAssignment::fromFunction(shipped.catalogueOrEmpty(),
                                          shipped.translatedSystemKeys(m_translate), macros, function,
                                          m_translate)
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
