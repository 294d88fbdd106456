/*
 * Decides which profile to load as the program in front changes, without loading anything itself.
 * frontSettled takes the kept state, the front program and the profiles, and returns the next
 * state with an optional load. The caller keeps that state, passes it to the next call, and
 * reports a user's choice, a failed load or a mouse's arrival through the other functions, which
 * only adjust the flags. The text form carries the state over a restart.
 */
#include "session/rules/profilefollow.h"

#include "session/recordidentity.h"
#include "session/rules/programmatch.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString Before = QStringLiteral("before");
const QString HeldBy = QStringLiteral("heldBy");
const QString UserChose = QStringLiteral("userChose");
const QString Id = QStringLiteral("id");
const QString Name = QStringLiteral("name");

QJsonObject json(const RecordRef& ref) {
    return {{Id, ref.id}, {Name, ref.name}};
}

RecordRef refFrom(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    return {object.value(Id).toString(), object.value(Name).toString()};
}

// The profile in use: the one marked active, else the first, as a list with none marked is read.
RecordRef activeOf(const QList<ProfileRecord>& profiles) {
    const auto active = std::find_if(profiles.begin(), profiles.end(),
                                     [](const ProfileRecord& profile) { return profile.active; });
    if (active != profiles.end())
        return RecordIdentity::refOf(*active);
    return profiles.isEmpty() ? RecordRef{} : RecordIdentity::refOf(profiles.first());
}

// The stored profile the reference names, as it is named now; none once it has gone.
std::optional<RecordRef> stillThere(const QList<ProfileRecord>& profiles, const RecordRef& ref) {
    const std::optional<qsizetype> position = RecordIdentity::find(profiles, ref);
    if (!position)
        return std::nullopt;
    return RecordIdentity::refOf(profiles.at(*position));
}

} // namespace

QString ProfileFollow::State::text() const {
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{Before, json(before)}, {HeldBy, json(heldBy)}, {UserChose, userChose}})
            .toJson(QJsonDocument::Compact));
}

ProfileFollow::State ProfileFollow::State::fromText(const std::optional<QString>& text) {
    const QJsonObject object = QJsonDocument::fromJson(text.value_or(QString()).toUtf8()).object();
    State state{refFrom(object.value(Before)), refFrom(object.value(HeldBy)),
                object.value(UserChose).toBool()};
    // Both references are needed: without the first there is nothing to come back to, and without
    // the second no linked profile holds the front.
    if (state.before.isNull() || state.heldBy.isNull())
        return {};
    return state;
}

ProfileFollow::Step ProfileFollow::frontSettled(const State& state,
                                                const std::optional<ForegroundProgram>& front,
                                                const QList<ProfileRecord>& profiles) {
    const RecordRef active = activeOf(profiles);
    const std::optional<ProfileRecord> linked =
        front ? ProgramMatch::linkedProfile(profiles, *front) : std::nullopt;
    if (!linked) {
        if (state.isIdle())
            return {state, std::nullopt};
        const std::optional<RecordRef> before = stillThere(profiles, state.before);
        // stillThere reads the name afresh, as activeOf does, so a profile renamed in the meantime
        // still equals itself here. One that was deleted is not loaded, and the state goes idle
        // either way.
        const bool comesBack = before && *before != active;
        return {State{}, comesBack ? before : std::nullopt};
    }
    const RecordRef wanted = RecordIdentity::refOf(*linked);
    // Going straight from one linked program to another keeps the first profile. With A in use, a
    // program linked to B and then one linked to C load B and C, and leaving both brings back A.
    const RecordRef before = state.isIdle() ? active : state.before;
    // The comparison is by profile, not program: two programs linked to the same profile share the
    // user's choice and the failed load.
    if (state.heldBy.id == wanted.id) {
        const bool held = state.userChose || state.loadFailed || linked->active;
        return {State{before, wanted, state.userChose, state.loadFailed},
                held ? std::nullopt : std::optional(wanted)};
    }
    // Another linked profile takes over, so both flags start again as false and an earlier choice
    // no longer holds it back.
    return {State{before, wanted, false, false}, linked->active ? std::nullopt : std::optional(wanted)};
}

ProfileFollow::State ProfileFollow::userChose(const State& state) {
    State next = state;
    // While idle there is no linked program to choose over, so the flag stays false.
    next.userChose = !state.isIdle();
    return next;
}

ProfileFollow::State ProfileFollow::loadFailed(const State& state) {
    State next = state;
    next.loadFailed = !state.isIdle();
    return next;
}

ProfileFollow::State ProfileFollow::arrived(const State& state) {
    State next = state;
    // userChose is kept, so a mouse that comes back does not undo the user's choice. The retry
    // itself happens at the next frontSettled.
    next.loadFailed = false;
    return next;
}
