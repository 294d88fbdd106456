#pragma once

#include "keys/buttonfunction.h"
#include "keys/functioncatalogue.h"
#include "keys/systemkeyentry.h"
#include "keys/translate.h"
#include "protocol/macrorecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A function on its way to a button: its bytes, the name the button's label will show, and the name the
// confirmation toast shows (empty when there is no toast). Where the function came from decides the names.
struct ButtonAssignment {
    ButtonFunction function;
    QString keyName;
    QString confirmation;

    // A click in a catalogue tab: only System names are stored translated, Keyboard and Other names are
    // stored as text keys so that the label follows a later change of language.
    static ButtonAssignment fromCatalogue(FunctionCatalogue::Section section, const CatalogueEntry& entry,
                                          const Translate& translate);
    // A click on a macro of the list: no toast.
    static ButtonAssignment fromMacro(int macroIndex, const MacroRecord& macro);
    // A function given by its bytes alone (the command line): named as the session names what it reads
    // from the mouse, a macro by its name when the list holds it.
    static ButtonAssignment fromFunction(const FunctionCatalogue& catalogue,
                                         const QList<SystemKeyEntry>& systemKeyList,
                                         const QList<MacroRecord>& macros, const ButtonFunction& function,
                                         const Translate& translate);

    // The JSON text a dragged entry carries, and the assignment its drop makes; nothing when the text is
    // not such an object (a drop from another program).
    QByteArray toDragPayload() const;
    static std::optional<ButtonAssignment> fromDragPayload(const QByteArray& payload,
                                                           const Translate& translate);

    friend bool operator==(const ButtonAssignment&, const ButtonAssignment&) = default;
};
