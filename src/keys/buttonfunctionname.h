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

// The name a screen shows for a button function: the name above, or where that rule finds none (bytes read
// from a mouse or an imported file that no list holds) a description in words with the bytes, such as
// "CTRL+Key 0x68" or "Unknown function (33/170/0/0)", so that no label is empty or a bare number.
QString readableFunctionName(const FunctionCatalogue& catalogue, const QList<SystemKeyEntry>& systemKeyList,
                             const ButtonFunction& function, const Translate& translate);
