#include "session/rules/editrefusal.h"

QString messageKey(EditRefusal refusal) {
    if (refusal == EditRefusal::LeftButton)
        return QStringLiteral("leftBtnNoChange");
    return {};
}
