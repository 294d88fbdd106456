#pragma once

#include "protocol/failure.h"
#include "session/profilerecord.h"
#include "session/rules/usermessage.h"

#include <QList>
#include <QString>

#include <optional>

// The longest name the create and rename dialogs accept, in UTF-16 code units.
constexpr qsizetype MaxProfileNameLength = 20;

// Whether a profile other than the one at exceptPosition has exactly this name.
bool profileNameTaken(const QString& name, const QList<ProfileRecord>& profiles, int exceptPosition = -1);

// The first rule of the create dialog that the name breaks, or nothing when a profile may be created under
// it. Names compare exactly, so another profile's name written with other capitals is free.
std::optional<UserMessage> createNameError(const QString& name, const QList<ProfileRecord>& profiles);

// The same for renaming the profile at the position. The name is taken as typed, without trimming or a
// character check, and the profile may keep its own name.
std::optional<UserMessage> renameNameError(const QString& name, int position,
                                           const QList<ProfileRecord>& profiles);

// A name rule's message as the refusal of creating or renaming a profile under the name.
Failure failureOf(const UserMessage& message, const QString& name);
