#include "session/rules/editrefusal.h"

QString messageKey(EditRefusal refusal) {
    if (refusal == EditRefusal::LeftButton)
        return QStringLiteral("leftBtnNoChange");
    if (refusal == EditRefusal::ProfileInUse)
        return QStringLiteral("noAllowDel");
    return {};
}
