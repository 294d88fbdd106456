#pragma once

#include "recording/recording.h"

#include <QString>

// The text of a recording, a line at a time, so that a recording cut short (the command failed, the
// program was stopped) is still a valid file up to its last line. docs/RECORDINGS.md describes it.
class RecordingWriter {
public:
    // The comment lines and the facts, each line ending in a newline.
    static QString header(const Recording::Facts& facts);
    // The offset, a space, then the report's line as --trace prints it, and a newline.
    static QString reportLine(qint64 offsetMs, const QString& traceLine);
    // The whole recording.
    static QString text(const Recording& recording);
};
