#include "session/rules/configwritethrough.h"

ConfigWriteThrough ConfigWriteThrough::plan(bool mouseConnected, bool profileAvailable) {
    if (!mouseConnected)
        return {
            false, false, false, {QStringLiteral("connectedMouse is null, updateMouseConfigData skipped.")}};
    ConfigWriteThrough plan{true, profileAvailable, true, {}};
    if (!profileAvailable)
        plan.warnings.append(QStringLiteral("profile is null, updateMouseConfig skipped."));
    return plan;
}
