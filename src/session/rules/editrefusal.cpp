#include "session/rules/editrefusal.h"

#include "session/rules/refusalmessages.h"

QString messageKey(EditRefusal refusal) {
    if (refusal == EditRefusal::LeftButton)
        return QStringLiteral("leftBtnNoChange");
    if (refusal == EditRefusal::ProfileInUse)
        return QStringLiteral("noAllowDel");
    return {};
}

Failure failureOf(EditRefusal refusal) {
    const QString key =
        refusal == EditRefusal::NoSuchProfile ? QStringLiteral("profileGone") : messageKey(refusal);
    return {Failure::Kind::Refused, key, {}, RefusalMessages::edit(refusal)};
}
