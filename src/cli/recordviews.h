#pragma once

#include "cli/commandoutput.h"
#include "cli/devicefacts.h"
#include "hid/hiddeviceentry.h"
#include "keys/translate.h"
#include "protocol/macrorecord.h"
#include "protocol/mouseconfig.h"
#include "protocol/mousekey.h"
#include "session/batteryreading.h"
#include "session/profilerecord.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// How each kind of record is shown, as text for a terminal and as JSON for scripts. english names what
// is stored as a text key (the onboard profile, macro types).
class RecordViews {
public:
    using KeyNaming = std::function<QString(const MouseKey&)>;

    static CommandOutput devices(const QList<HidDeviceEntry>& devices);
    static CommandOutput info(const DeviceFacts& facts);
    // One line each, as a status bar shows it.
    static CommandOutput battery(const BatteryReading& reading);
    static CommandOutput batteryGone();
    // "85% charging", "85% not charging", or "unknown" without a level.
    static QString batteryText(std::optional<int> level, bool charging);
    static CommandOutput config(const MouseConfig& config);
    static CommandOutput buttons(const QList<MouseKey>& keys, const KeyNaming& name);
    static CommandOutput macros(const QList<MacroRecord>& macros, const Translate& english);
    static CommandOutput macro(int index, const MacroRecord& macro, const Translate& english);
    static CommandOutput profiles(const QList<ProfileRecord>& profiles, int current,
                                  const Translate& english);

    // "cable", "receiver", or "unknown" before the connection was read.
    static QString connectionName(ConnectionKind connection);
    // "a8a4:1234".
    static QString usbId(int vendorId, int productId);
};
