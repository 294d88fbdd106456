#include "protocol/macrorecord.h"

#include "protocol/jsonlist.h"
#include "protocol/jsonvalues.h"

#include <QJsonArray>

#include <limits>

namespace {

const QString Name = QStringLiteral("name");
const QString TypeKey = QStringLiteral("type");
const QString Actions = QStringLiteral("actions");
const QString Id = QStringLiteral("id");

} // namespace

QJsonObject MacroRecord::toJson() const {
    QJsonObject object{{Name, name}, {TypeKey, type}, {Actions, jsonList(actions)}};
    if (!id.isEmpty())
        object.insert(Id, id);
    return object;
}

const JsonLayout& MacroRecord::jsonLayout() {
    static const JsonLayout layout{{Name, TypeKey, Actions, Id}, {{Actions, &MacroAction::jsonLayout()}}};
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
    record.id = JsonValues::textOr(object, Id);
    return record;
}
