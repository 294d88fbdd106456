#pragma once

#include "recording/reportline.h"

#include <QByteArray>

#include <optional>

// What a macro types travels in the macro memory's writes and reads, and in the mouse's echo of each write.
// A recording zeroes those bytes, all after the piece's address, keeping every report's length, and sets a
// write's checksum to the sum of what is left (a checksum of zero, which means "not summed", stays zero), so
// a redacted piece is still one the mouse would take. Replay redacts a request the same way before looking
// for it in a redacted recording, so a macro upload matches by everything but what it types.
class KeystrokeRedaction {
public:
    static ReportLine::Parsed redacted(const ReportLine::Parsed& report);
};
