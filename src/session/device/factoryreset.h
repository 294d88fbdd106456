#pragma once

#include "session/device/edittarget.h"
#include "session/editlanding.h"

#include <QCoro/QCoroFwd>
#include <QObject>

class BlockWriter;
class DeviceConnection;
class ModelLayout;
class ProfileStore;
class ShownRecords;

// Giving the mouse back what its model came with: one button, all buttons, or buttons and configuration.
// Each belongs to the profile in use when it was asked for. Without a mouse the buttons are restored in the
// profile alone, as an assignment is kept there; the factory settings are not reached.
class FactoryReset : public QObject {
    Q_OBJECT

public:
    FactoryReset(DeviceConnection& connection, ShownRecords& shown, ModelLayout& layout,
                 ProfileStore& profiles, BlockWriter& writer, QObject* parent = nullptr);

    // The model's factory function for one button, written as any button edit. Not reached for a button the
    // model does not have, or before the model is known.
    QCoro::Task<EditLanding> resetSingleKey(int index);
    // The model's factory buttons through the factory button frame. Not reached before the model is known.
    QCoro::Task<EditLanding> resetAllMouseKeys();
    // The model's factory configuration, then its buttons, each sent in turn and stored into the profile
    // once the mouse has answered; the other profiles and the macros stay. What did not reach the mouse is
    // neither shown nor stored. If the mouse holds another profile by then, the profile's stored record
    // alone takes the factory settings.
    QCoro::Task<EditLanding> restoreFactorySettings();

private:
    DeviceConnection& m_connection;
    ShownRecords& m_shown;
    ModelLayout& m_layout;
    ProfileStore& m_profiles;
    BlockWriter& m_writer;
    EditTarget m_target;
};
