#include "cli/simulatedfaults.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

// Digits only: no sign, no blanks, no other base.
std::optional<int> wholeNumber(const QString& text, int most) {
    const bool digits =
        !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (!digits || !ok || number > most)
        return std::nullopt;
    return number;
}

} // namespace

const QList<SimulatedFaults::Form>& SimulatedFaults::forms() {
    static const QList<Form> forms{
        {QStringLiteral("silent"), QStringLiteral("the mouse never answers")},
        {QStringLiteral("latency=MS"), QStringLiteral("each reply comes MS milliseconds (0 to %1) after its\n"
                                                      "request; past 500 the program counts it as no answer")
                                           .arg(MaxLatencyMs)},
        {QStringLiteral("foreign"), QStringLiteral("another report arrives just before each reply; the\n"
                                                   "program waits for the reply that answers its request")},
        {QStringLiteral("unplug-after=N"),
         QStringLiteral("the device goes away as the exchange after the first N\nbegins")},
    };
    return forms;
}

std::optional<QString> SimulatedFaults::add(const QString& value) {
    const QString name = value.section(QLatin1Char('='), 0, 0);
    const bool given = value.contains(QLatin1Char('='));
    const QString argument = value.section(QLatin1Char('='), 1);
    if (name == QLatin1String("silent") || name == QLatin1String("foreign")) {
        if (given)
            return QStringLiteral("--fault %1: %2 takes no value").arg(value, name);
        (name == QLatin1String("silent") ? silent : foreign) = true;
        return std::nullopt;
    }
    if (name == QLatin1String("latency")) {
        const std::optional<int> milliseconds = wholeNumber(argument, MaxLatencyMs);
        if (!milliseconds)
            return QStringLiteral(
                       "--fault %1: the latency must be a whole number of milliseconds from 0 to %2")
                .arg(value)
                .arg(MaxLatencyMs);
        latency = std::chrono::milliseconds(*milliseconds);
        return std::nullopt;
    }
    if (name == QLatin1String("unplug-after")) {
        unplugAfter = wholeNumber(argument, std::numeric_limits<int>::max());
        if (!unplugAfter)
            return QStringLiteral("--fault %1: the number of exchanges must be a whole number from 0")
                .arg(value);
        return std::nullopt;
    }
    QStringList values;
    for (const Form& form : forms())
        values.append(form.value);
    const QString last = values.takeLast();
    return QStringLiteral("unknown fault '%1'; the faults are %2 and %3")
        .arg(value, values.join(QStringLiteral(", ")), last);
}
