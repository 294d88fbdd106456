#pragma once

#include "protocol/mouseconfig.h"
#include "protocol/mousekey.h"

#include <QList>

// A change to one of the mouse's blocks is made on the session's copy, which may be old by the time it is
// written: another program, the tray, or the mouse's own buttons may have changed the block since. The
// change keeps only what it touched (what differs between base, the copy it started from, and edited);
// everything else comes from current, the block as the mouse holds it now.
namespace BlockMerge {

// The DPI level count and its mirror travel together, and the active level stays one of the levels.
MouseConfig merge(const MouseConfig& base, const MouseConfig& edited, const MouseConfig& current);

// Button by button, at equal positions; current's buttons already named as the session names them. A
// button whose function is still base's keeps base's record. Lists of unequal length are not merged: the
// edited list comes back.
QList<MouseKey> merge(const QList<MouseKey>& base, const QList<MouseKey>& edited,
                      const QList<MouseKey>& current);

} // namespace BlockMerge
