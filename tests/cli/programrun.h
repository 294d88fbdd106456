#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A program run to its end, as a test looks at it: its exit status, what it printed, and its messages.
struct ProgramRun {
    // -1 when it did not end by itself within a minute.
    int exitCode = -1;
    QByteArray out;
    QString errors;

    static ProgramRun of(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
};
