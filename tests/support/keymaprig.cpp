#include "keymaprig.h"

#include "protocol/mouseprotocol.h"
#include "session/device/devicesession.h"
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
    if (toasts.count() == 0)
        return {};
    const QModelIndex newest = toasts.index(toasts.count() - 1);
    const QString title = newest.data(ToastModel::TitleRole).toString();
    toasts.close(newest.data(ToastModel::IdRole).toInt());
    return title;
}

ButtonFunction KeyMapRig::held(int index) const {
    const auto keys = QCoro::waitFor(session().connection().mouse()->getMouseKeys());
    return keys ? keys->at(index).function() : ButtonFunction{};
}
