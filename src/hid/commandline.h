#pragma once

#include "hid/completion.h"
#include "hid/hidreply.h"

#include <QByteArray>
#include <QPointer>

#include <deque>

class HidChannel;

// What every queue of one address shares: its channel, its first-in first-out entries and whether a
// worker is draining them, so that one exchange per address is in flight at any time. The channel goes
// with the line, once the last queue and the last running task have let go of it.
struct CommandLine {
    enum class Kind { Exchange, Delay, RawReport };

    struct Entry {
        Kind kind = Kind::Exchange;
        QByteArray bytes;
        int delayMs = 0;
        Completion<HidReply> done;
    };

    CommandLine() = default;
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;
    ~CommandLine();

    // Puts a new channel in; the one it replaces goes as the line's own would.
    void replaceChannel(HidChannel* next);

    QPointer<HidChannel> channel;
    bool isFlushing = false;
    std::deque<Entry> entries;
};
