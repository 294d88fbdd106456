#pragma once

#include "protocol/connectionkind.h"
#include "protocol/mouseconfig.h"
#include "session/rules/editrefusal.h"

#include <QList>
#include <QString>

#include <variant>

// One field of the configuration record changed by the user, every other field passed on as it was. Values
// the controls cannot produce are refused rather than written, since the mouse's behaviour for them is not
// known.
using ConfigEdit = std::variant<MouseConfig, EditRefusal>;

namespace PerformanceSettings {

constexpr int MaxSleepMinutes = 100;

// Minutes of idleness before the mouse sleeps, 0 to 100; 0 never sleeps.
ConfigEdit withSleepTime(MouseConfig config, int minutes);
// 0 forward, 1 reverse.
ConfigEdit withScrollDirection(MouseConfig config, int direction);
// 0 by a button, 1 by moving or a button.
ConfigEdit withWakeUp(MouseConfig config, int method);
// 0 lights stay on while moving, 1 moving turns the light effect off.
ConfigEdit withMoveLight(MouseConfig config, int behaviour);
// Bit 0 of sensor_flag; the other sensor bits are kept.
MouseConfig withLineCorrection(MouseConfig config, bool enabled);

// The rate codes the polling-rate card offers: on the cable the mouse runs at 1000 Hz only.
QList<int> offeredReportRates(ConnectionKind connection);
// The code shown as selected, whatever the record holds on the cable.
int shownReportRate(int reportRate, ConnectionKind connection);
// 0 = 125 Hz to 3 = 1000 Hz; on the cable nothing is written.
ConfigEdit withReportRate(MouseConfig config, int code, ConnectionKind connection);

} // namespace PerformanceSettings
