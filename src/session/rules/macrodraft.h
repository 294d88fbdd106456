#pragma once

#include "protocol/macrorecord.h"
#include "session/macrostore.h"
#include "session/recordref.h"

#include <QString>

#include <optional>

// The macro a create or edit dialog works on, until it is saved: a new macro goes through naming and
// choosing its type before its actions are edited; an existing one is a copy of the stored macro. Saving
// gives the change to apply to the stored list: a new macro is appended at its first save; from then on,
// as an existing one, it replaces the stored macro of its identity wherever that stands. A macro deleted
// meanwhile (by another program) is not stored again: the change leaves the list as it is.
class MacroDraft {
public:
    enum class Step { Name, Type, Editor };

    // What a name left empty is saved as, in every language.
    static inline const QString Unnamed = QStringLiteral("未命名");
    static constexpr int NoType = -1;

    static MacroDraft creating();
    static MacroDraft editing(const MacroRecord& macro);

    bool isNew() const { return m_new; }
    bool saved() const { return m_saved; }
    Step step() const;
    const MacroRecord& record() const { return m_record; }
    // Whether the macro was stored before (edited, or saved once) and is not in the list any more.
    bool isGoneFrom(const QList<MacroRecord>& stored) const;

    // The name step: the text becomes the name, cut to the length a name may have; an empty text keeps
    // the step (false).
    bool takeName(const QString& text);
    // The name field: an empty text names the macro Unnamed.
    void rename(const QString& text);
    void chooseType(int type);
    void setActions(const QList<MacroAction>& actions);

    // The change a save applies to the stored list; none while the macro has no name or no type (Step).
    std::optional<MacroStore::Change> change() const;
    // The change was stored.
    void markSaved();

private:
    MacroRecord m_record;
    // The macro as the stored list knows it: its identity, and its name there.
    RecordRef m_stored;
    bool m_inList = false; // edited, or saved once
    bool m_new = false;
    bool m_saved = false;
};
