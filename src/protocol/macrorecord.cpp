#include "protocol/macrorecord.h"

#include "protocol/jsonlist.h"
#include "protocol/jsonvalues.h"

#include <QJsonArray>

#include <limits>

namespace {

const QString Name = QStringLiteral("name");
const QString TypeKey = QStringLiteral("type");
const QString Actions = QStringLiteral("actions");

} // namespace

QJsonObject MacroRecord::toJson() const {
    return {{Name, name}, {TypeKey, type}, {Actions, jsonList(actions)}};
}

const JsonLayout& MacroRecord::jsonLayout() {
    static const JsonLayout layout{{Name, TypeKey, Actions}, {{Actions, &MacroAction::jsonLayout()}}};
    return layout;
}

MacroRecord MacroRecord::fromJson(const QJsonObject& object) {
    MacroRecord record;
    record.name = JsonValues::textOr(object, Name);
    record.type = JsonValues::wholeNumberOr(object, TypeKey, std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max(), 0);
    for (const QJsonValue& step : object.value(Actions).toArray()) {
        if (step.isObject())
            record.actions.append(MacroAction::fromJson(step.toObject()));
    }
    return record;
}
