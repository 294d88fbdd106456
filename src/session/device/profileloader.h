#pragma once

#include "protocol/failure.h"
#include "protocol/notification.h"
#include "session/recordref.h"

#include <QCoro/QCoroFwd>
#include <QObject>
#include <QPointer>

class DeviceConnection;
class MouseProtocol;
class ProfileStore;
class ShownRecords;

// Which profile the session shows and the mouse holds: loading a stored profile into the mouse, following
// the active mark when another session, the tray or another program activates one, and following the
// level or rate the mouse's own buttons choose.
class ProfileLoader : public QObject {
    Q_OBJECT

public:
    ProfileLoader(DeviceConnection& connection, ShownRecords& shown, ProfileStore& profiles,
                  QObject* parent = nullptr);

    // Makes the profile the one shown and sends it to the mouse, buttons first, as it is stored when the
    // device's lock is taken; once the mouse has taken both, marks it active before the lock is let go, so
    // that an edit waiting for the lock finds the mouse holding it. While it runs, the active mark is not
    // followed. When the mouse did not take it, or the profile has gone, what was shown before comes back
    // with the failure: "profileGone" before anything was sent, otherwise "profileNotReached".
    QCoro::Task<Outcome> load(RecordRef profile);
    // The mouse holds part of a profile whose load was interrupted: the active profile is written to it
    // whole, in place of reading it into that profile.
    QCoro::Task<void> reloadInterrupted(QPointer<MouseProtocol> mouse);
    // The mouse's own buttons moved its DPI level or polling rate. The record and the profile shown follow,
    // so that they keep holding what the mouse holds, and the next write, which keeps only what the user
    // changed, neither moves the mouse back nor misses a level the user then picks.
    void followMouseLevel(const StatusNotice& status);

private:
    // Another session, the tray or another program activated a profile (or a deletion moved the active one):
    // the profile shown becomes that one, as the mouse now holds it, so that later edits go into it and not
    // into the profile that was in use.
    void followActiveMark();

    DeviceConnection& m_connection;
    ShownRecords& m_shown;
    ProfileStore& m_profiles;
    int m_loading = 0;
};
