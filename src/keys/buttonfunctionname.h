#pragma once

#include "keys/buttonfunction.h"
#include "keys/functioncatalogue.h"
#include "keys/systemkeyentry.h"
#include "keys/translate.h"

#include <QList>
#include <QString>

// The display name of a button function: a catalogue entry with the same bytes (systemKey and Other names
// translated, Keyboard names as they stand), else modifiers and key of a keyboard function ("SHIFT+A"),
// else the macro's number ("Macro3"), else a matching entry of systemKeyList, else the empty text.
QString getButtonFunctionName(const FunctionCatalogue& catalogue, const QList<SystemKeyEntry>& systemKeyList,
                              const ButtonFunction& function, const Translate& translate);
