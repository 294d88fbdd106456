#include "protocol/macroaction.h"

#include "protocol/jsonobjectsink.h"
#include "protocol/jsonvalues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString Id = QStringLiteral("id");
const QString TypeKey = QStringLiteral("type");
const QString WebCode = QStringLiteral("webCode");
const QString Action = QStringLiteral("action");
const QString DelayKey = QStringLiteral("delay");

QString webCodeText(const QJsonValue& value) {
    if (value.isDouble())
        return QString::number(value.toDouble());
    return value.toString();
}

int wholeDelay(const QJsonValue& value) {
    const double delay = value.toDouble();
    if (std::isnan(delay))
        return 0;
    return int(std::clamp(std::round(delay), 0.0, double(MacroAction::MaxDelay)));
}

} // namespace

void MacroAction::writeFields(JsonFieldSink& sink) const {
    sink.text(Id, id);
    sink.number(TypeKey, type);
    if (type != Delay)
        sink.text(WebCode, webCode);
    sink.text(Action, action);
    if (type == Delay)
        sink.number(DelayKey, delay);
}

QJsonObject MacroAction::toJson() const {
    return JsonObjectSink::of(*this);
}

MacroAction MacroAction::fromJson(const QJsonObject& object) {
    MacroAction step;
    step.id = JsonValues::textOr(object, Id);
    step.type = JsonValues::wholeNumberOr(object, TypeKey, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max(), 0);
    step.webCode = webCodeText(object.value(WebCode));
    step.action = JsonValues::textOr(object, Action);
    step.delay = wholeDelay(object.value(DelayKey));
    return step;
}
