#pragma once

#include "protocol/commandframe.h"
#include "protocol/mouseconfig.h"

#include <QByteArray>

#include <optional>

// The configuration block on the wire: the write frame built from a MouseConfig and the read reply
// turned back into one. The reply's data and the write's data carry every field at the same position.
class ConfigurationBlock {
public:
    static constexpr int MinDpi = 50;
    static constexpr int MaxDpi = 50000;

    static CommandFrame readRequest() { return CommandFrame::readConfiguration(); }
    // Nothing when the reply is not a configuration reply (a notification taken first, an empty or a
    // truncated reply); the blank-block defaults when the mouse's block is blank.
    static std::optional<MouseConfig> decode(const QByteArray& reply);
    // The whole block; the light mode and dpi_flag are not written. DPI values are brought into the
    // range a reply can hold and the other fields into their bytes, so that what is written reads
    // back as written.
    static CommandFrame encode(const MouseConfig& config);

    // Brings a DPI value into [MinDpi, MaxDpi]; not a number counts as below.
    static int validateDpiValue(double value);
};
