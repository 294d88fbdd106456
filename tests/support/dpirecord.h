#pragma once

#include "protocol/mouseconfig.h"

#include <QList>

// A record with these DPI values, count and level in use, whose fields outside the DPI levels are not the
// defaults, so that a test sees them pass through.
MouseConfig dpiRecord(const QList<int>& values, int count = 6, int index = 1);

// The six DPI values of a record, in level order.
QList<int> dpiValuesOf(const MouseConfig& config);
