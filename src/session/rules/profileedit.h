#pragma once

#include "session/profilerecord.h"
#include "session/rules/editrefusal.h"

#include <QList>

#include <optional>

// Whether the profile at the position may be renamed: every profile but the onboard one at position 0.
std::optional<EditRefusal> renameRefusal(int position, const QList<ProfileRecord>& profiles);

// Whether the profile at the position may be deleted: neither the onboard profile nor the active one.
std::optional<EditRefusal> deletionRefusal(int position, const QList<ProfileRecord>& profiles);
