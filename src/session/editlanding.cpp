#include "session/editlanding.h"

Outcome failureOf(EditLanding landing, const QString& profileName, const QString& notReachedDetail) {
    switch (landing) {
    case EditLanding::MouseAndProfile:
    case EditLanding::ProfileOnly:
        break;
    case EditLanding::ProfileGone:
        return Failure{Failure::Kind::Refused,
                       QStringLiteral("profileEditLost"),
                       {{QStringLiteral("name"), profileName}},
                       QStringLiteral("profile \"%1\" was deleted meanwhile, so the change was not kept")
                           .arg(profileName)};
    case EditLanding::NotReached:
        return Failure::notReached(Failure::Kind::NoAnswer, notReachedDetail);
    }
    return std::nullopt;
}
