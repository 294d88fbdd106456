#pragma once

#include "hid/diagnosis/diagnosisfacts.h"

#include <QProcessEnvironment>
#include <QString>

// Who runs the program and in which login session, as logind keeps it under /run/systemd/sessions (or a
// folder laid out like it). udev's "uaccess" tag opens a device to the user of the active local session
// at the seat alone, so this is what decides whether the tag helps.
class UserSessionReader {
public:
    explicit UserSessionReader(QString sessionsFolder = QStringLiteral("/run/systemd/sessions"));

    // The session named by XDG_SESSION_ID; a program reached over SSH counts as remote whatever logind says.
    LoginSession session(const QProcessEnvironment& environment) const;

    // This process's user, group and supplementary groups.
    static UserIds currentUser();

private:
    QString m_sessionsFolder;
};
