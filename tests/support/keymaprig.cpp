/*
 * Builds a detail screen on a simulated cabled mouse and reads back its labels, toasts and held
 * functions.
 */
#include "keymaprig.h"

#include "protocol/mouseprotocol.h"
#include "session/device/devicesession.h"
#include "toldtoasts.h"
#include "ui/detail/keys/buttonlabelmodel.h"

#include <QCoro/QCoroTask>

using namespace std::chrono_literals;

KeyMapRig::KeyMapRig() : toasts(1h, 1h), screen(rig, VirtualMouse::Connection::Cable, &toasts) {
    map().followLanguage(rig.language);
}

QVariant KeyMapRig::label(int row, int role) const {
    return map().labels()->index(row).data(role);
}

QString KeyMapRig::told() {
    return takeNewest(toasts).value_or(Told{}).title;
}

ButtonFunction KeyMapRig::held(int index) const {
    // Blocks until the read ends; a failed one gives a default function, but index must lie within
    // the keys.
    const auto keys = QCoro::waitFor(session().connection().mouse()->getMouseKeys());
    return keys ? keys->at(index).function() : ButtonFunction{};
}
