/*
 * Turns an outcome into one line of text: an empty outcome is done, a failure its kind, headline
 * and key joined by spaces.
 */
#include "outcomebrief.h"

#include <QStringList>

namespace {

QString kindName(Failure::Kind kind) {
    switch (kind) {
    case Failure::Kind::NoAnswer:
        return QStringLiteral("no-answer");
    case Failure::Kind::Refused:
        return QStringLiteral("refused");
    case Failure::Kind::DeviceGone:
        return QStringLiteral("device-gone");
    case Failure::Kind::Storage:
        return QStringLiteral("storage");
    case Failure::Kind::Invalid:
        return QStringLiteral("invalid");
    }
    // Reached only by a value outside the cases listed.
    return QStringLiteral("unknown");
}

} // namespace

QString brief(const Outcome& outcome) {
    if (!outcome)
        return QStringLiteral("done");
    QStringList words{kindName(outcome->kind)};
    if (!outcome->headline.isEmpty())
        words << outcome->headline;
    words << outcome->key;
    // An empty key would leave a space at the end.
    return words.join(QLatin1Char(' ')).trimmed();
}
