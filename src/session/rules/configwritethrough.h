#pragma once

#include <QStringList>

// Where an edited configuration record goes, in this order: the session's record, the current profile, the
// mouse (queued, not awaited). Without a mouse nothing is stored either, so that the profile never holds a
// record the mouse was not given; the editing tab keeps showing the change.
struct ConfigWriteThrough {
    bool toSession = false;
    bool toProfile = false;
    bool toMouse = false;
    QStringList warnings;

    static ConfigWriteThrough plan(bool mouseConnected, bool profileAvailable);

    friend bool operator==(const ConfigWriteThrough&, const ConfigWriteThrough&) = default;
};
