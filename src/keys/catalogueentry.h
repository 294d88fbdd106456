#pragma once

#include "keys/buttonfunction.h"

#include <QString>

// One function a user can pick: its name (a text key, or a key's own label in the Keyboard section), the
// description shown beside it, and the bytes it writes to the button.
struct CatalogueEntry {
    QString name;
    QString desc;
    ButtonFunction function;
};
