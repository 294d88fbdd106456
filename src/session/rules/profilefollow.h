#pragma once

#include "session/foreground/foregroundprogram.h"
#include "session/profilerecord.h"
#include "session/recordref.h"

#include <QList>
#include <QString>

#include <optional>

// What one product's profiles do as programs come to the front and leave it. The profile linked to the
// program in front is loaded; when the front holds no linked program any more, the profile in use before
// the first linked program came back comes back. A profile the user chooses while a linked program is in
// front stays until that program leaves, and a profile that did not load is not tried again while its
// program stays. Pure: the caller waits for the front to settle, loads, keeps the state and tells.
class ProfileFollow {
public:
    struct State {
        RecordRef before;        // the profile to come back to; null while no linked program holds the front
        RecordRef heldBy;        // the linked profile of the program in front, loaded or chosen over
        bool userChose = false;  // the user chose a profile while that program was in front
        bool loadFailed = false; // its profile did not load: not tried again while it stays in front and the
                                 // mouse stays

        bool isIdle() const { return before.isNull(); }
        // Whether the profile in use (its identity) is the one loaded for the program in front, as opposed to
        // one the user chose or the one from before.
        bool broughtIn(const QString& activeId) const {
            return !isIdle() && !userChose && !loadFailed && heldBy.id == activeId;
        }
        // Kept across a restart, so that the profile before a game still comes back after it; a failed
        // load is tried again by a new start.
        QString text() const;
        // An unreadable or missing text is the idle state.
        static State fromText(const std::optional<QString>& text);

        friend bool operator==(const State&, const State&) = default;
    };

    struct Step {
        State next;
        std::optional<RecordRef> load; // the profile to load into the mouse now
    };

    // The front has settled on this program; none: no window, or a window of no program.
    static Step frontSettled(const State& state, const std::optional<ForegroundProgram>& front,
                             const QList<ProfileRecord>& profiles);
    // The user chose a profile (panel, tray or command line), not a switch.
    static State userChose(const State& state);
    // The load frontSettled asked for did not reach the mouse.
    static State loadFailed(const State& state);
    // The mouse came (plugged in, or its receiver's mouse back): a load that failed is tried again, once,
    // since the mouse that did not answer may be one that does now.
    static State arrived(const State& state);
};
