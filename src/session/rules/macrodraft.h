#pragma once

#include "protocol/macrorecord.h"
#include "session/macrostore.h"

#include <QString>

#include <optional>

// The macro a create or edit dialog works on, until it is saved: a new macro goes through naming and
// choosing its type before its actions are edited; an existing one is a copy of the stored macro. Saving
// gives the change to apply to the stored list: a new macro is appended at its first save and replaced
// where it went at each later one, an existing one is replaced where it stands.
class MacroDraft {
public:
    enum class Step { Name, Type, Editor };

    // What a name left empty is saved as, in every language.
    static inline const QString Unnamed = QStringLiteral("未命名");
    static constexpr int NoType = -1;

    static MacroDraft creating();
    static MacroDraft editing(int index, const MacroRecord& macro);

    bool isNew() const { return !m_index.has_value() || m_added; }
    bool saved() const { return m_saved; }
    Step step() const;
    const MacroRecord& record() const { return m_record; }

    // The name step: the text becomes the name, cut to the length a name may have; an empty text keeps
    // the step (false).
    bool takeName(const QString& text);
    // The name field: an empty text names the macro Unnamed.
    void rename(const QString& text);
    void chooseType(int type);
    void setActions(const QList<MacroAction>& actions);

    // The change a save applies to the stored list; none while the macro has no name.
    std::optional<MacroStore::Change> change() const;
    // The change was stored; storedCount: the stored list's length afterwards (a new macro's first save
    // put it last).
    void markSaved(qsizetype storedCount);

private:
    MacroRecord m_record;
    std::optional<int> m_index; // where the macro stands in the stored list
    bool m_added = false;       // a new macro stored at m_index by an earlier save
    bool m_saved = false;
};
