/*
 * Builds the link dialog's rows in one growing list, which doubles as the record of what has been
 * covered. The profile's own links go in first; each window is then tested against the rows so
 * far, so a row added for one window also hides later windows that its link matches. ProgramMatch
 * decides whether a link names a window, ProgramLinks whether two links are the same.
 */
#include "session/rules/programchoices.h"

#include "session/recordidentity.h"
#include "session/rules/programlinks.h"
#include "session/rules/programmatch.h"

#include <algorithm>

namespace {

bool offers(const QList<ProgramChoice>& choices, const QString& link) {
    return std::any_of(choices.begin(), choices.end(), [&link](const ProgramChoice& choice) {
        return ProgramLinks::same(choice.link, link);
    });
}

bool shown(const QList<ProgramChoice>& choices, const ForegroundProgram& window) {
    return std::any_of(choices.begin(), choices.end(), [&window](const ProgramChoice& choice) {
        return ProgramMatch::matches(choice.link, window);
    });
}

// The link of another profile that names the window, with that profile's name.
std::optional<std::pair<QString, QString>> heldLink(const QList<ProfileRecord>& profiles,
                                                    std::optional<qsizetype> itself,
                                                    const ForegroundProgram& window) {
    for (qsizetype i = 0; i < profiles.size(); ++i) {
        // When the profile was not found, itself is empty and equals no index, so no profile is
        // skipped.
        if (i == itself)
            continue;
        for (const QString& link : profiles.at(i).links)
            if (ProgramMatch::matches(link, window))
                return std::pair(link, profiles.at(i).name);
    }
    return std::nullopt;
}

} // namespace

namespace ProgramChoices {

std::optional<ForegroundProgram> windowOf(const QString& link, const QList<ForegroundProgram>& windows) {
    const auto found = std::find_if(windows.begin(), windows.end(), [&link](const ForegroundProgram& window) {
        return ProgramMatch::matches(link, window);
    });
    return found == windows.end() ? std::nullopt : std::optional(*found);
}

QList<ProgramChoice> offered(const QList<ProfileRecord>& profiles, const RecordRef& profile,
                             const QList<ForegroundProgram>& windows) {
    QList<ProgramChoice> choices;
    const std::optional<qsizetype> itself = RecordIdentity::find(profiles, profile);
    // Links that differ only in case, such as "Game.exe" and "game.exe", give one row with the
    // first spelling.
    if (itself)
        for (const QString& link : profiles.at(*itself).links)
            if (!offers(choices, link))
                choices.append({link, windowOf(link, windows), true, {}});
    for (const ForegroundProgram& window : windows) {
        if (shown(choices, window))
            continue;
        // Tested before a name is suggested, so the row carries the link as the other profile
        // stores it.
        if (const auto held = heldLink(profiles, itself, window)) {
            choices.append({held->first, window, false, held->second});
            continue;
        }
        // A window may carry any bytes in its class: one that names no program by the link rules is no
        // choice.
        const std::variant<QString, Failure> suggested =
            ProgramLinks::normalized(ProgramMatch::suggestedLink(window));
        // Trimming can leave a link that no longer matches its own window: instance " foo" becomes
        // "foo". A second such window can then pass shown(), and this check stops the duplicate
        // row.
        if (const auto* link = std::get_if<QString>(&suggested); link && !offers(choices, *link))
            choices.append({*link, window, false, {}});
    }
    return choices;
}

} // namespace ProgramChoices
