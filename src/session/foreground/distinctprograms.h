#pragma once

#include "session/foreground/foregroundprogram.h"

#include <QList>

// Each program once, at the place of its first window: a program is what a link can name, and its windows'
// titles differ without making it another program.
QList<ForegroundProgram> distinctPrograms(QList<ForegroundProgram> windows);
