#include "cli/macroimportfile.h"

#include "cli/terminaltext.h"
#include "protocol/macromemoryimage.h"
#include "session/rules/macrotypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

std::optional<int> wholeNumber(const QJsonValue& value) {
    const double number = value.toDouble();
    if (!value.isDouble() || number != std::floor(number) || std::abs(number) > 1e9)
        return std::nullopt;
    return int(number);
}

// Why the mouse would play a well-formed action as something else, or nothing.
std::optional<QString> playingFault(const QJsonObject& object) {
    const MacroAction action = MacroAction::fromJson(object);
    if (MacroMemoryImage::playsAsWritten(action))
        return std::nullopt;
    if (action.type == MacroAction::Key)
        return QStringLiteral("\"%1\" is not a known key code").arg(action.webCode);
    return QStringLiteral("mouse button \"%1\" is not one of %2")
        .arg(action.webCode, MacroMemoryImage::mouseButtons().join(QStringLiteral(", ")));
}

// The action's fault, or nothing.
std::optional<QString> actionFault(const QJsonValue& value) {
    if (!value.isObject())
        return QStringLiteral("is not an object");
    const QJsonObject action = value.toObject();
    const std::optional<int> type = wholeNumber(action.value(QStringLiteral("type")));
    const QString verb = action.value(QStringLiteral("action")).toString();
    const QJsonValue code = action.value(QStringLiteral("webCode"));
    switch (type.value_or(0)) {
    case MacroAction::Key:
        if (!code.isString())
            return QStringLiteral("a key action needs a webCode text such as \"KeyA\"");
        if (verb != QLatin1String("keydown") && verb != QLatin1String("keyup"))
            return QStringLiteral("a key action is \"keydown\" or \"keyup\"");
        return playingFault(action);
    case MacroAction::MouseButton:
        if (!code.isString() && !code.isDouble())
            return QStringLiteral("a mouse action needs a webCode, the button number 0 to 4");
        if (verb != QLatin1String("mousedown") && verb != QLatin1String("mouseup"))
            return QStringLiteral("a mouse action is \"mousedown\" or \"mouseup\"");
        return playingFault(action);
    case MacroAction::Delay: {
        const std::optional<int> delay = wholeNumber(action.value(QStringLiteral("delay")));
        if (!delay || *delay < 0 || *delay > MacroAction::MaxDelay)
            return QStringLiteral("a delay needs a whole number of milliseconds, 0 to %1")
                .arg(MacroAction::MaxDelay);
        return std::nullopt;
    }
    default:
        return QStringLiteral("type must be 1 (key), 2 (delay) or 3 (mouse button)");
    }
}

std::optional<QString> macroFault(const QJsonValue& value) {
    if (!value.isObject())
        return QStringLiteral("is not an object");
    const QJsonObject macro = value.toObject();
    if (!macro.value(QStringLiteral("name")).isString())
        return QStringLiteral("needs a name text");
    // Names as the macro editor takes them.
    const QString name = macro.value(QStringLiteral("name")).toString();
    if (name.isEmpty() || name.size() > MacroRecord::MaxNameLength)
        return QStringLiteral("the name must be 1 to %1 characters long").arg(MacroRecord::MaxNameLength);
    if (std::any_of(name.begin(), name.end(), TerminalText::isControl))
        return QStringLiteral("the name cannot hold control characters");
    const std::optional<int> type = wholeNumber(macro.value(QStringLiteral("type")));
    if (!type || !MacroTypes::values().contains(*type))
        return QStringLiteral("type must be 0, 2, 3 or 4");
    const QJsonValue actions = macro.value(QStringLiteral("actions"));
    if (!actions.isArray())
        return QStringLiteral("needs an actions array");
    const QJsonArray list = actions.toArray();
    for (qsizetype step = 0; step < list.size(); ++step) {
        if (const std::optional<QString> fault = actionFault(list.at(step)))
            return QStringLiteral("action %1: %2").arg(step).arg(*fault);
    }
    return std::nullopt;
}

// The macro's position and, when it has one, its name.
QString macroLabel(qsizetype index, const QJsonValue& value) {
    const QJsonValue name = value.toObject().value(QStringLiteral("name"));
    if (!name.isString())
        return QString::number(index);
    return QStringLiteral("%1 (\"%2\")").arg(QString::number(index), name.toString());
}

} // namespace

std::variant<QList<MacroRecord>, QString> MacroImportFile::parse(const QByteArray& content) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("the file is not JSON: %1 at byte %2")
            .arg(error.errorString())
            .arg(error.offset);
    if (!document.isArray())
        return QStringLiteral("the file is not a JSON array of macros");
    const QJsonArray array = document.array();
    if (array.isEmpty())
        return QStringLiteral("the file holds no macros");

    QList<MacroRecord> macros;
    for (qsizetype index = 0; index < array.size(); ++index) {
        if (const std::optional<QString> fault = macroFault(array.at(index)))
            return QStringLiteral("macro %1 of the file: %2").arg(macroLabel(index, array.at(index)), *fault);
        MacroRecord macro = MacroRecord::fromJson(array.at(index).toObject());
        for (MacroAction& action : macro.actions) {
            if (action.id.isEmpty())
                action.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        }
        macros.append(macro);
    }
    return macros;
}
