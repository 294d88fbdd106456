#pragma once

#include "protocol/failure.h"

// Why a macro list or memory image was refused before anything was sent, with the figures a message
// to the user needs.
struct MacroMemoryError {
    enum class Reason {
        TooManyMacros, // the directory holds 32 entries
        TooManyEvents, // the image would pass the end of its 2048-byte slot
        SlotOutOfRange,
        DataTooLong, // raw bytes beyond the 4096-byte memory
    };

    Reason reason;
    int found = 0;
    int limit = 0;

    // Invalid: the screens' "macroMemoryFull" with the figures, and the line a user at a terminal reads.
    Failure failure() const;

    friend bool operator==(const MacroMemoryError&, const MacroMemoryError&) = default;
};
