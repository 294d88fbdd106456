#pragma once

#include "session/profilerecord.h"

#include <QList>
#include <QStringList>

#include <optional>

// The onboard profile's name as each of the nine catalogues writes it. A list saved while the name was
// stored as displayed holds one of these instead of the key.
const QStringList& onboardNameTexts();

// The list with every profile named by one of those texts renamed to the key "onboardConfig", so that the
// name follows the language again; nothing when no profile is so named.
std::optional<QList<ProfileRecord>> normaliseOnboardNames(QList<ProfileRecord> profiles);
