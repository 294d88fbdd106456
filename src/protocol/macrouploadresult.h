#pragma once

#include "protocol/macromemoryerror.h"

#include <QString>

#include <optional>

// How a macro memory write ended: done, refused before anything was sent, or stopped at a piece whose
// exchange failed (the pieces before it stay in the mouse; no commit was sent).
struct MacroUploadResult {
    std::optional<MacroMemoryError> refused;
    QString failure;
    bool ok() const { return !refused && failure.isEmpty(); }
};
