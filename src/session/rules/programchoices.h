#pragma once

#include "session/foreground/foregroundprogram.h"
#include "session/profilerecord.h"
#include "session/recordref.h"

#include <QList>
#include <QString>

#include <optional>

// One line of the link dialog: a name a profile can be linked by, with the program that has a window now
// and that the name matches, whether the profile is linked to it, and which other profile of the list is,
// since a program brings one profile of a product.
struct ProgramChoice {
    QString link;
    std::optional<ForegroundProgram> window;
    bool ticked = false;
    // The other profile's name; empty while no other profile holds the program.
    QString heldBy;

    bool operator==(const ProgramChoice&) const = default;
};

// What the link dialog offers a profile: its own links first, in their order (with the window each
// matches, if any), then every other program that has a window, once each, by the name the dialog
// suggests for it.
namespace ProgramChoices {

QList<ProgramChoice> offered(const QList<ProfileRecord>& profiles, const RecordRef& profile,
                             const QList<ForegroundProgram>& windows);

// The first of the windows the link matches.
std::optional<ForegroundProgram> windowOf(const QString& link, const QList<ForegroundProgram>& windows);

} // namespace ProgramChoices
