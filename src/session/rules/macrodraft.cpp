#include "session/rules/macrodraft.h"

MacroDraft MacroDraft::creating() {
    MacroDraft draft;
    draft.m_record.type = NoType;
    return draft;
}

MacroDraft MacroDraft::editing(int index, const MacroRecord& macro) {
    MacroDraft draft;
    draft.m_record = macro;
    draft.m_index = index;
    return draft;
}

MacroDraft::Step MacroDraft::step() const {
    if (m_record.name.isEmpty())
        return Step::Name;
    return m_record.type == NoType ? Step::Type : Step::Editor;
}

bool MacroDraft::takeName(const QString& text) {
    if (text.isEmpty())
        return false;
    m_record.name = text.left(MacroRecord::MaxNameLength);
    return true;
}

void MacroDraft::rename(const QString& text) {
    m_record.name = text.isEmpty() ? Unnamed : text.left(MacroRecord::MaxNameLength);
}

void MacroDraft::chooseType(int type) {
    m_record.type = type;
}

void MacroDraft::setActions(const QList<MacroAction>& actions) {
    m_record.actions = actions;
}

std::optional<MacroStore::Change> MacroDraft::change() const {
    if (m_record.name.isEmpty())
        return std::nullopt;
    const MacroRecord record = m_record;
    if (!m_index)
        return [record](QList<MacroRecord> stored) { return stored << record; };
    const int index = *m_index;
    return [record, index](QList<MacroRecord> stored) {
        // Gone meanwhile (deleted by another program): stored again at the end.
        if (index < stored.size())
            stored[index] = record;
        else
            stored << record;
        return stored;
    };
}

void MacroDraft::markSaved(qsizetype storedCount) {
    if (!m_index) {
        m_index = int(storedCount) - 1;
        m_added = true;
    }
    m_saved = true;
}
