#pragma once

#include "session/rules/editrefusal.h"
#include "session/rules/profileimport.h"
#include "session/rules/usermessage.h"

#include <QString>

// The English line for each refusal of the shared rules: a failure's detail, which the command line prints
// and the log keeps. The screens show the rules' catalogue texts instead; these say what a user at a terminal
// needs to put it right.
class RefusalMessages {
public:
    static QString edit(EditRefusal refusal);
    // A configuration field's refusal; range is the field's allowed values, as text.
    static QString configRefusal(EditRefusal refusal, const QString& range);
    static QString import(const ImportRefusal& refusal);
    // Why a profile was not created or renamed: a rule its name breaks, or a full list.
    static QString profileName(const UserMessage& message, const QString& name);
    static QString profilesFull();
};
