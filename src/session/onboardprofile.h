#pragma once

#include "session/profilerecord.h"

#include <QStringView>

// The built-in first profile a product starts with before anything is stored for it. Its buttons carry ten
// records although the mouse takes only five: the others name functions the onboard profile has always
// listed.
namespace OnboardProfile {

constexpr QStringView Name = u"onboardConfig";

ProfileRecord record();

} // namespace OnboardProfile
