#pragma once

#include "cli/exitcode.h"

#include <QList>
#include <QString>

// What each exit status of the program means, for its help and its manual page alike.
class ExitStatusTable {
public:
    struct Row {
        ExitCode code;
        QString meaning;
    };

    static const QList<Row>& all();
};
