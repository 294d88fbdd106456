#include "protocol/macroaction.h"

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

QJsonObject MacroAction::toJson() const {
    QJsonObject object{{Id, id}, {TypeKey, type}, {Action, action}};
    if (type == Delay)
        object.insert(DelayKey, delay);
    else
        object.insert(WebCode, webCode);
    return object;
}

const JsonLayout& MacroAction::jsonLayout() {
    static const JsonLayout layout{{Id, TypeKey, WebCode, Action, DelayKey}, {}};
    return layout;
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
