#pragma once

#include "hid/hidtypes.h"
#include "keys/translate.h"
#include "session/device/blockwriter.h"
#include "session/device/deviceconnection.h"
#include "session/device/devicestate.h"
#include "session/device/factoryreset.h"
#include "session/device/macrosync.h"
#include "session/device/modellayout.h"
#include "session/device/profileloader.h"
#include "session/device/shownrecords.h"

#include <QCoro/QCoroFwd>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class HidRegistry;
class MacroStore;
class ProfileStore;
class SettingsStore;

// One connected mouse as the screens of a page and the command line see it, made of parts that each do
// one thing:
// - connection(): which mouse, opened how, and the lock every program takes before it changes it;
// - state(): what the mouse is and how it is doing (identity, battery, link, the level it reported);
// - layout(): what its model description gives (button places, DPI levels and range);
// - shown(): the profile in use and the configuration and buttons the screens show and edit;
// - writer(): the one way an edit reaches the mouse and its profile;
// - factoryReset(), profileLoader(), macroSync(): the operations on the mouse as a whole;
// - profile() and macro(): the product's stored profiles and macros.
// The session itself connects: it opens the mouse and runs the initial reads that fill the parts.
//
// A second connect may start while the first still reads (a device arriving meanwhile): both go on, their
// exchanges line up in the device's queue and each field keeps what was set last. A session destroyed while
// it waits on the mouse ends its operations without touching anything.
// Including this header gives every part's type.
class DeviceSession : public QObject {
    Q_OBJECT

public:
    // translate: the text lookup that names the buttons read from the mouse.
    DeviceSession(HidRegistry& registry, SettingsStore& settings, Translate translate,
                  QObject* parent = nullptr);
    ~DeviceSession() override;

    DeviceConnection& connection() const { return *m_connection; }
    DeviceState& state() const { return *m_state; }
    ModelLayout& layout() const { return *m_layout; }
    ShownRecords& shown() const { return *m_shown; }
    BlockWriter& writer() const { return *m_writer; }
    FactoryReset& factoryReset() const { return *m_factoryReset; }
    ProfileLoader& profileLoader() const { return *m_profileLoader; }
    MacroSync& macroSync() const { return *m_macroSync; }
    ProfileStore* profile() const { return m_profile; }
    MacroStore* macro() const { return m_macro; }

    // Where the profile shown stands in the stored list; -1 once it has gone.
    int profileIndex() const;

    // Chooses the mouse among the granted devices that match the filters, opens it and reads it. With
    // several devices the one named productName (the lowest vendor id when the name is empty, so the
    // cabled mouse before the receiver); a single device whatever its name. False when none was chosen or
    // the device has no model description.
    QCoro::Task<bool> connectMouse(QList<HidFilter> filters, QString productName = {});
    // The product's stored profiles and macros, the profile shown the one marked active, as a connect
    // opens them but without the mouse: for what works on the stored lists alone.
    void openStoredLists(const QString& productName);
    // Forgets the mouse without telling it anything; its channel stays open.
    void disconnectMouse();

private:
    // The initial reads, in their fixed order: version, battery, buttons, configuration. What the mouse
    // answers is taken over into the profile shown.
    QCoro::Task<void> readMouse(QPointer<MouseProtocol> mouse);

    Translate m_translate;
    ProfileStore* m_profile;
    MacroStore* m_macro;
    DeviceConnection* m_connection;
    DeviceState* m_state;
    ModelLayout* m_layout;
    ShownRecords* m_shown;
    BlockWriter* m_writer;
    FactoryReset* m_factoryReset;
    ProfileLoader* m_profileLoader;
    MacroSync* m_macroSync;
};
