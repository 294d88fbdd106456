#pragma once

#include "protocol/modeldescription.h"

// What a connected mouse's model description gives the session: where the button labels sit, the factory
// buttons and configuration, the DPI levels and the DPI slider's range.
struct DefaultConfig {
    QList<KeyLayout> keysLayout;
    QList<MouseKey> keys;
    MouseConfig config;
    QList<DpiLevel> dpi;
    DpiRange dpiConfig;
};
