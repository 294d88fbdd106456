#include "session/rules/buttonassignment.h"

#include "keys/buttonfunctionname.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

constexpr int ByteMax = 255;

const QString Type = QStringLiteral("type");
const QString KeyName = QStringLiteral("keyName");
const QString Code1 = QStringLiteral("code1");
const QString Code2 = QStringLiteral("code2");
const QString Code3 = QStringLiteral("code3");

std::optional<quint8> byteOf(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    const double number = value.toDouble();
    // A fraction would be rounded into another function; only whole bytes name one.
    if (!value.isDouble() || number < 0 || number > ByteMax || number != std::floor(number))
        return std::nullopt;
    return quint8(number);
}

} // namespace

ButtonAssignment ButtonAssignment::fromCatalogue(FunctionCatalogue::Section section,
                                                 const CatalogueEntry& entry, const Translate& translate) {
    const QString translated = translate(entry.name);
    const bool storedTranslated = section == FunctionCatalogue::Section::SystemKey;
    return {entry.function, storedTranslated ? translated : entry.name, translated};
}

ButtonAssignment ButtonAssignment::fromMacro(int macroIndex, const MacroRecord& macro) {
    const ButtonFunction function{quint8(ButtonFunctionType::Macro), quint8(macroIndex), 0,
                                  quint8(macro.type)};
    return {function, macro.name, {}};
}

ButtonAssignment ButtonAssignment::fromFunction(const FunctionCatalogue& catalogue,
                                                const QList<SystemKeyEntry>& systemKeyList,
                                                const QList<MacroRecord>& macros,
                                                const ButtonFunction& function, const Translate& translate) {
    QString name;
    if (function.hasType(ButtonFunctionType::Macro) && function.code1 < macros.size())
        name = macros.at(function.code1).name;
    else
        name = readableFunctionName(catalogue, systemKeyList, function, translate);
    return {function, name, name};
}

QByteArray ButtonAssignment::toDragPayload() const {
    const QJsonObject object{{Type, int(function.type)},
                             {KeyName, keyName},
                             {Code1, int(function.code1)},
                             {Code2, int(function.code2)},
                             {Code3, int(function.code3)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<ButtonAssignment> ButtonAssignment::fromDragPayload(const QByteArray& payload,
                                                                  const Translate& translate) {
    const QJsonDocument document = QJsonDocument::fromJson(payload);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const auto type = byteOf(object, Type);
    const auto code1 = byteOf(object, Code1);
    const auto code2 = byteOf(object, Code2);
    const auto code3 = byteOf(object, Code3);
    if (!type || !code1 || !code2 || !code3 || !object.value(KeyName).isString())
        return std::nullopt;
    const ButtonFunction function{*type, *code1, *code2, *code3};
    const QString keyName = object.value(KeyName).toString();
    // A macro's name is the user's own text, never a text key.
    const bool macro = function.hasType(ButtonFunctionType::Macro);
    return ButtonAssignment{function, keyName, macro ? keyName : translate(keyName)};
}
