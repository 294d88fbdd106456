#include "session/rules/profilenamerules.h"

#include "session/rules/refusalmessages.h"
#include "session/rules/safefilename.h"

#include <algorithm>

namespace {

// The same in every language, so it is not in the catalogues.
const QString SpecialCharacters = QStringLiteral("配置名称不能包含特殊字符");

bool hasAllowedLength(const QString& name) {
    return !name.isEmpty() && name.size() <= MaxProfileNameLength;
}

// A profile is exported to a file under its name, so the name keeps to what a file name can hold.
bool hasSpecialCharacter(const QString& name) {
    return !std::all_of(name.begin(), name.end(), fitsFileName);
}

} // namespace

bool profileNameTaken(const QString& name, const QList<ProfileRecord>& profiles, int exceptPosition) {
    for (qsizetype position = 0; position < profiles.size(); ++position) {
        if (position != exceptPosition && profiles.at(position).name == name)
            return true;
    }
    return false;
}

std::optional<UserMessage> createNameError(const QString& name, const QList<ProfileRecord>& profiles) {
    if (name.trimmed().isEmpty())
        return UserMessage::fromKey(QStringLiteral("lengthNotAllowEmpty"));
    if (!hasAllowedLength(name))
        return UserMessage::fromKey(QStringLiteral("lengthLimit"));
    if (hasSpecialCharacter(name))
        return UserMessage::fixed(SpecialCharacters);
    if (profileNameTaken(name, profiles))
        return UserMessage::fromKey(QStringLiteral("haveSameName"));
    return std::nullopt;
}

std::optional<UserMessage> renameNameError(const QString& name, int position,
                                           const QList<ProfileRecord>& profiles) {
    if (profileNameTaken(name, profiles, position))
        return UserMessage::fromKey(QStringLiteral("isHave"));
    if (!hasAllowedLength(name))
        return UserMessage::fromKey(QStringLiteral("lengthLimit"));
    return std::nullopt;
}

Failure failureOf(const UserMessage& message, const QString& name) {
    QVariantMap values;
    if (message.key.isEmpty())
        values.insert(QStringLiteral("text"), message.fixedText);
    return {Failure::Kind::Refused, message.key, values, RefusalMessages::profileName(message, name)};
}
