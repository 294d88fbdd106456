#include "keys/buttonfunctionname.h"

#include "keys/keytables.h"

using namespace Qt::StringLiterals;

namespace {

// unnamedKey: what stands for a key the Keyboard tab lacks (nothing under the naming rule).
QString keyboardFunctionName(const FunctionCatalogue& catalogue, const ButtonFunction& function,
                             const QString& unnamedKey = {}) {
    QStringList parts = getModifierNames(function.code1);
    if (function.code2 != 0) {
        if (const auto key = catalogue.findKeyboardKey(function.code2); key && !key->name.isEmpty())
            parts.append(key->name);
        else if (!unnamedKey.isEmpty())
            parts.append(unnamedKey);
    }
    return parts.join(u'+');
}

} // namespace

QString getButtonFunctionName(const FunctionCatalogue& catalogue, const QList<SystemKeyEntry>& systemKeyList,
                              const ButtonFunction& function, const Translate& translate) {
    if (const auto match = catalogue.find(function)) {
        if (match->section == FunctionCatalogue::Section::Keyboard)
            return match->entry.name;
        return translate(match->entry.name);
    }
    if (function.hasType(ButtonFunctionType::Keyboard))
        return keyboardFunctionName(catalogue, function);
    if (function.hasType(ButtonFunctionType::Macro))
        return translate(u"530"_s) + QString::number(function.code1 + 1);
    for (const SystemKeyEntry& entry : systemKeyList) {
        if (entry.function == function)
            return entry.lang.isEmpty() ? entry.name : translate(entry.lang);
    }
    return {};
}

QString readableFunctionName(const FunctionCatalogue& catalogue, const QList<SystemKeyEntry>& systemKeyList,
                             const ButtonFunction& function, const Translate& translate) {
    if (function.hasType(ButtonFunctionType::Keyboard) && function.code2 != 0) {
        const QString usage = u"0x"_s + QString::number(function.code2, 16).toUpper().rightJustified(2, u'0');
        if (!catalogue.find(function))
            return keyboardFunctionName(catalogue, function, translate(u"unknownKey"_s).arg(usage));
    }
    const QString name = getButtonFunctionName(catalogue, systemKeyList, function, translate);
    if (!name.isEmpty())
        return name;
    return translate(u"unknownFunction"_s).arg(function.bytesText());
}
