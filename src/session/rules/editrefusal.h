#pragma once

#include "protocol/failure.h"

#include <QString>

// Why an edit was not made. Only the refusals of the left button and of deleting the profile in use have a
// text of their own for the screens; the others cannot be reached from a screen and are for the command
// line to report.
enum class EditRefusal {
    LeftButton,
    NoSuchButton,
    NoSuchLevel,
    OutOfRange,
    FixedOnCable,
    NoSuchProfile,
    OnboardProfile,
    ProfileInUse,
};

// The text key of the refusal's message, or the empty text.
QString messageKey(EditRefusal refusal);

// The refusal as a failure: its text key ("profileGone" for a profile that has gone) and English line.
Failure failureOf(EditRefusal refusal);
