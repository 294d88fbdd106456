#include "protocol/macrorecord.h"

#include "protocol/jsonobjectsink.h"
#include "protocol/jsonvalues.h"

#include <QJsonArray>

#include <limits>

namespace {

const QString Name = QStringLiteral("name");
const QString TypeKey = QStringLiteral("type");
const QString Actions = QStringLiteral("actions");
const QString Id = QStringLiteral("id");

} // namespace

void MacroRecord::writeFields(JsonFieldSink& sink) const {
    sink.text(Name, name);
    sink.number(TypeKey, type);
    sink.records(Actions, actions);
    if (!id.isEmpty())
        sink.text(Id, id);
}

QJsonObject MacroRecord::toJson() const {
    return JsonObjectSink::of(*this);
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
