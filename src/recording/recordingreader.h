#pragma once

#include "recording/recording.h"

#include <QByteArray>
#include <QString>

#include <variant>

// Reads what RecordingWriter wrote, or a recording a user attached: the text comes from anywhere, so every
// line is checked and bounded, and a malformed one is refused with its number.
class RecordingReader {
public:
    // Far more than a long watch of the battery; a larger file is not a recording.
    static constexpr qint64 MaxFileSize = 32 * 1024 * 1024;
    // A report descriptor's 4096 bytes in hex, with room to spare.
    static constexpr qsizetype MaxLineLength = 16 * 1024;

    // The recording, or "line N: what is wrong".
    static std::variant<Recording, QString> read(const QByteArray& text);
};
