#include "session/rules/macrodraft.h"

#include "session/recordidentity.h"

MacroDraft MacroDraft::creating() {
    MacroDraft draft;
    draft.m_record.type = NoType;
    draft.m_record.id = RecordIdentity::fresh();
    draft.m_new = true;
    return draft;
}

MacroDraft MacroDraft::editing(const MacroRecord& macro) {
    MacroDraft draft;
    draft.m_record = macro;
    draft.m_stored = RecordIdentity::refOf(macro);
    draft.m_inList = true;
    return draft;
}

MacroDraft::Step MacroDraft::step() const {
    if (m_record.name.isEmpty())
        return Step::Name;
    return m_record.type == NoType ? Step::Type : Step::Editor;
}

bool MacroDraft::isGoneFrom(const QList<MacroRecord>& stored) const {
    return m_inList && !RecordIdentity::find(stored, m_stored);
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
    // A macro without a type would reach the mouse as type 255, which plays nothing the user chose.
    if (step() != Step::Editor)
        return std::nullopt;
    const MacroRecord record = m_record;
    if (!m_inList)
        return [record](QList<MacroRecord> stored) { return stored << record; };
    const RecordRef macro = m_stored;
    return [record, macro](QList<MacroRecord> stored) {
        if (const std::optional<qsizetype> index = RecordIdentity::find(stored, macro))
            stored[*index] = record;
        return stored;
    };
}

void MacroDraft::markSaved() {
    m_stored = RecordIdentity::refOf(m_record);
    m_inList = true;
    m_saved = true;
}
