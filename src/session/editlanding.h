#pragma once

#include "protocol/failure.h"

#include <QString>

// Where an edit of a profile's buttons or configuration ended up. An edit belongs to the profile it was
// made on, so it reaches the mouse only while the mouse holds that profile.
enum class EditLanding {
    // The mouse took it and its profile stores what the mouse holds.
    MouseAndProfile,
    // Its profile stores it and the mouse was left alone: the mouse holds another profile now (another
    // program's activation came first), or there is no mouse.
    ProfileOnly,
    // Its profile was deleted meanwhile: the edit is kept nowhere.
    ProfileGone,
    // The mouse did not take it (silent, gone, or kept busy by another program): kept nowhere.
    NotReached,
};

// Whether the edit is kept where it belongs.
constexpr bool isKept(EditLanding landing) {
    return landing == EditLanding::MouseAndProfile || landing == EditLanding::ProfileOnly;
}

// Why an edit of the named profile was kept nowhere: refused when the profile was deleted meanwhile, no
// answer (with notReachedDetail) when the mouse did not take it. Nothing for an edit that was kept.
Outcome failureOf(EditLanding landing, const QString& profileName, const QString& notReachedDetail);
