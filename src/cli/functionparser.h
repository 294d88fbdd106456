#pragma once

#include "keys/functioncatalogue.h"
#include "keys/systemkeyentry.h"
#include "keys/translate.h"
#include "protocol/macrorecord.h"
#include "session/rules/buttonassignment.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

// Reads the FUNCTION of "buttons set": a name of the function catalogue (as the file writes it, or its
// English text, in any case), "macro:N" for the macro at position N, or the four bytes
// TYPE/CODE1/CODE2/CODE3. The assignment is named as the key assignment screen names it, so the stored
// profile reads the same whichever front end made the change.
class FunctionParser {
public:
    // translate: the language the screens store names in; english: what the user may type besides the
    // catalogue's own names.
    FunctionParser(FunctionCatalogue catalogue, QList<SystemKeyEntry> systemKeyList, Translate translate,
                   Translate english);

    // The error is the line to show.
    std::variant<ButtonAssignment, QString> parse(const QString& text,
                                                  const QList<MacroRecord>& macros) const;

    // The names of the catalogue's functions as the file writes them, each once, in the order a name is
    // searched; parse() takes each of them.
    static QStringList catalogueNames(const FunctionCatalogue& catalogue);
    // What "macro:N" begins with.
    static inline const QString MacroPrefix = QStringLiteral("macro:");

private:
    std::optional<FunctionCatalogue::Match> findByName(const QString& text) const;

    FunctionCatalogue m_catalogue;
    QList<SystemKeyEntry> m_systemKeyList;
    Translate m_translate;
    Translate m_english;
};
