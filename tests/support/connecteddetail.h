#pragma once

#include "devicerig.h"
#include "protocol/mouseconfig.h"
#include "session/profilerecord.h"
#include "ui/detail/detailviewmodel.h"

#include <QList>

#include <functional>
#include <memory>

class ToastModel;

// A detail screen on one virtual mouse of the rig; every configuration record the session takes is kept.
struct ConnectedDetail {
    ConnectedDetail(DeviceRig& rig, VirtualMouse::Connection connection, ToastModel* toasts = nullptr);

    // Until the session has read the mouse and the product's profiles exist.
    bool connect();

    DeviceSession& session() const { return *detail->session(); }

    // A record written as another tab would write it; the kept records start afresh.
    void receive(const std::function<void(MouseConfig&)>& change);
    QList<int> written(int MouseConfig::*field) const;

    // What the virtual mouse holds on board.
    MouseConfig onMouse() const;
    const ProfileRecord& currentProfile() const;

    SimulatedHidDevice* device;
    std::unique_ptr<DetailViewModel> detail;
    QList<MouseConfig> records;
};
