/*
 * Plugs a virtual mouse into the rig, opens a detail view model on it by product name and logs
 * each configuration the session shows. Tests call connect() first, since the other session reads
 * rely on a configuration and profiles being there.
 */
#include "connecteddetail.h"

#include "heldconfiguration.h"
#include "session/device/devicesession.h"
#include "session/profilestore.h"

#include <QCoro/QCoroTask>
#include <QTest>

ConnectedDetail::ConnectedDetail(DeviceRig& rig, VirtualMouse::Connection connection, ToastModel* toasts)
    : device(rig.access.plug(connection)),
      detail(std::make_unique<DetailViewModel>(
          rig.newSession(), rig.monitor, toasts, [] {}, device->mouse().productName())) {
    // The handler holds this object's address, so the object must stay where it was built while
    // the session lives.
    QObject::connect(&session().shown(), &ShownRecords::configChanged, &session(), [this] {
        if (session().shown().config())
            records.append(*session().shown().config());
    });
}

bool ConnectedDetail::connect() {
    return QTest::qWaitFor([this] {
        return session().shown().config().has_value() && !session().profile()->profiles().isEmpty();
    });
}

void ConnectedDetail::receive(const std::function<void(MouseConfig&)>& change) {
    MouseConfig config = *session().shown().config();
    change(config);
    // Waits for the write to finish before clearing, so records shown during it are not counted as
    // the test's own.
    QCoro::waitFor(session().writer().writeConfig(config));
    records.clear();
}

QList<int> ConnectedDetail::written(int MouseConfig::*field) const {
    QList<int> values;
    for (const MouseConfig& record : records)
        values.append(record.*field);
    return values;
}

MouseConfig ConnectedDetail::onMouse() const {
    return heldConfiguration(device->mouse());
}

const ProfileRecord& ConnectedDetail::currentProfile() const {
    return session().profile()->profiles().at(session().profileIndex());
}
