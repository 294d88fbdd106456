#pragma once

#include "keys/buttonfunction.h"

#include <QString>

// A mouse or multimedia function of the short system key list: its display name, the text key that names
// it (may be empty) and its bytes.
struct SystemKeyEntry {
    QString name;
    QString lang;
    ButtonFunction function;
};
