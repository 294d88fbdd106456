#pragma once

#include "keys/functioncatalogue.h"

#include <QString>

// The bash completion of krv512qx-ctl, written from the tables the program reads its command line by: its
// commands and options, the fields "config set" takes, the catalogue's function names, the fault forms.
// The product names of the devices present are the program's own answer at completion time.
class CompletionScript {
public:
    static QString bash(const FunctionCatalogue& catalogue);
};
