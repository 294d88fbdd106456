#pragma once

#include "session/profilerecord.h"

#include <QList>
#include <QStringList>

// The profiles' names in list order, which is how a test tells a list's content at a glance.
QStringList profileNames(const QList<ProfileRecord>& profiles);
