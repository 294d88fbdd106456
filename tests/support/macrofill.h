#pragma once

#include "protocol/macroaction.h"

#include <QList>

// A macro's worth of events: A pressed and released in turn, 50 ms apart, as a recording with the standard
// delay would give them.
QList<MacroAction> pressesOfA(int events);
