#include "cli/exitstatustable.h"

const QList<ExitStatusTable::Row>& ExitStatusTable::all() {
    static const QList<Row> rows{
        {ExitCode::Done, QStringLiteral("done")},
        {ExitCode::Refused, QStringLiteral("usage error or refused change")},
        {ExitCode::NoDevice, QStringLiteral("no device found, or diagnose found none that can be used")},
        {ExitCode::DeviceFailed, QStringLiteral("the device failed or did not answer")},
        {ExitCode::ReplayMismatch, QStringLiteral("with --replay, a request the recording does not hold")},
    };
    return rows;
}
