#pragma once

#include "keys/translate.h"
#include "protocol/mousekey.h"
#include "session/rules/buttonassignment.h"
#include "session/rules/editrefusal.h"

#include <QList>
#include <QString>

#include <variant>

// What the session applies after an assignment: the button list for itself, the current profile and the
// mouse, in that order, and the toast (empty: none).
struct ButtonAssigned {
    QList<MouseKey> keys;
    QString toast;
};

// The one procedure behind clicks, drops and macros. The left button is never reassigned, so that the mouse
// always keeps a primary button; a button index the list does not hold is refused too.
std::variant<ButtonAssigned, EditRefusal> assignButton(const QList<MouseKey>& keys, int index,
                                                       const ButtonAssignment& assignment,
                                                       const Translate& translate);
