#pragma once

#include <QString>

// The names under which a program of the project runs. The configurator and the command line share
// one identity, and so one data folder and one settings file; the demo has its own, so that its
// virtual mouse never touches the profiles of a real one.
struct ApplicationIdentity {
    QString organizationName;
    QString applicationName;
    QString instanceKey; // keys the single-instance lock and socket

    static ApplicationIdentity configurator();
    static ApplicationIdentity demo();

    // Sets the organisation and application names of the running QCoreApplication.
    void apply() const;
};
