#pragma once

#include "protocol/failure.h"

#include <QString>

// What a test checks of an outcome, readable in a failed comparison: "done", or the failure's kind and text
// key ("refused profileGone"), with its headline before the key when it has one.
QString brief(const Outcome& outcome);
