#pragma once

#include "session/foreground/foregroundprogram.h"

#include <QString>

// A process's names as the kernel shows them under /proc (or a folder laid out like it). A process that is
// gone, or that belongs to someone we may not look at, gives empty names.
class ProcReader {
public:
    explicit ProcReader(QString root = QStringLiteral("/proc"));

    QString comm(qint64 pid) const;
    // The file name of the executable, without its folder.
    QString executable(qint64 pid) const;
    // Fills in the comm and executable of the program's pid, as every desktop's watcher learns them.
    void addProcessNames(ForegroundProgram& program) const;

private:
    QString processPath(qint64 pid, const char* entry) const;

    QString m_root;
};
