/*
 * Holds the naming rules for program links and finds which profile has one. A name goes through
 * normalized() to get its stored form, and holder() then looks for another profile with it,
 * comparing through same(). Refusals are returned as Failure values, not thrown.
 */
#include "session/rules/programlinks.h"

#include "session/recordidentity.h"

#include <algorithm>

namespace ProgramLinks {

std::variant<QString, Failure> normalized(const QString& name) {
    // Trimming comes first, so a trailing newline is dropped while a tab inside the name is
    // refused, and 255 characters between two spaces still pass.
    const QString trimmed = name.trimmed();
    const bool control = std::any_of(trimmed.begin(), trimmed.end(),
                                     [](QChar c) { return c.category() == QChar::Other_Control; });
    if (!trimmed.isEmpty() && trimmed.size() <= MaxNameLength && !control)
        return trimmed;
    return Failure{Failure::Kind::Invalid,
                   QStringLiteral("programLinkInvalid"),
                   {},
                   QStringLiteral("a program is named by its executable or window class: 1 to %1 characters, "
                                  "no control characters")
                       .arg(MaxNameLength)};
}

bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool holds(const QStringList& links, const QString& program) {
    return std::any_of(links.begin(), links.end(),
                       [&program](const QString& link) { return same(link, program); });
}

std::optional<ProfileRecord> holder(const QList<ProfileRecord>& profiles, const RecordRef& except,
                                    const QString& program) {
    const std::optional<qsizetype> itself = RecordIdentity::find(profiles, except);
    for (qsizetype i = 0; i < profiles.size(); ++i) {
        // If except is not in the list, itself is empty and every profile counts as another one.
        // The first holder in list order is returned.
        if (i != itself && holds(profiles.at(i).links, program))
            return profiles.at(i);
    }
    return std::nullopt;
}

Failure taken(const QString& program, const QString& holderName) {
    // Both texts go into one arg() call, so a "%2" inside the program's name is not taken for a
    // placeholder.
    return {Failure::Kind::Refused,
            QStringLiteral("programLinkTaken"),
            {{QStringLiteral("program"), program}, {QStringLiteral("profile"), holderName}},
            QStringLiteral("%1 is linked to the profile \"%2\" already; unlink it there first")
                .arg(program, holderName)};
}

} // namespace ProgramLinks
