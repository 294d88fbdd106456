#pragma once

#include "protocol/macrorecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <variant>

// A file of macros to append: a JSON array of macro records as the macro list stores them. Every record
// is checked whole before any is taken, so a file with one bad action adds nothing. Actions without an id
// get one, as actions recorded or inserted in the editor do.
class MacroImportFile {
public:
    // The error names the file's fault and where it is.
    static std::variant<QList<MacroRecord>, QString> parse(const QByteArray& content);
};
