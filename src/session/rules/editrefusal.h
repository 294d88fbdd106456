#pragma once

#include <QString>

// Why an edit was not made. Only the left button's refusal has a text of its own for the screens; the others
// cannot be reached from a screen and are for the command line to report.
enum class EditRefusal {
    LeftButton,
    NoSuchButton,
    NoSuchLevel,
    OutOfRange,
    FixedOnCable,
};

// The text key of the refusal's message, or the empty text.
QString messageKey(EditRefusal refusal);
