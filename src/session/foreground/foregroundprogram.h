#pragma once

#include <QString>

// What the desktop tells about the program of one window. A link may name a program by any of these, since
// none is enough alone: a Wine game's executable is the Wine loader, comm is cut short, a window may name
// no process at all.
struct ForegroundProgram {
    // 0 when neither the X server nor the window names the process.
    qint64 pid = 0;
    // As `ps` shows it: the kernel keeps at most 15 characters.
    QString comm;
    // The executable's file name without its folder; empty when the process cannot be looked at.
    QString executable;
    QString windowClass;
    QString windowInstance;
    // For display only: titles change while a program runs.
    QString title;

    bool operator==(const ForegroundProgram&) const = default;
};
