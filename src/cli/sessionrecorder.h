#pragma once

#include "hid/monotonicclock.h"
#include "recording/reportline.h"

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

class HidDevice;

// Writes the recording of --record: the first device the command writes to, from that write on, a line
// at a time and flushed, so that a command that fails midway leaves a valid recording of what it got to.
// The other devices on the bus are not recorded: the file is one session with one mouse.
class SessionRecorder : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString path;
        bool keepKeystrokes = false;
        QString program; // the version that records
    };

    // Refuses a path that is no regular file (a folder, a FIFO, a device) or cannot be written, before
    // anything reaches the mouse; the reason has no path in it.
    static std::variant<std::unique_ptr<SessionRecorder>, QString> open(Options options,
                                                                        const MonotonicClock& clock);

    // Every report of the device from now on, for as long as both live.
    void attach(HidDevice* device);

    // Whether any device was recorded: a command that never talks to the mouse leaves the file empty.
    bool recordedAny() const { return m_recorded != nullptr; }
    // The first write to the file that failed; the lines after it are not there.
    std::optional<QString> writeError() const { return m_writeError; }

private:
    SessionRecorder(Options options, std::unique_ptr<QFile> file, const MonotonicClock& clock);

    void record(HidDevice* device, qint64 stampMs, ReportLine::Parsed report);
    void write(const QString& text);

    Options m_options;
    std::unique_ptr<QFile> m_file;
    const MonotonicClock& m_clock;
    qint64 m_startMs = 0;
    qint64 m_lastOffsetMs = 0;
    QPointer<HidDevice> m_recorded;
    std::optional<QString> m_writeError;
};
