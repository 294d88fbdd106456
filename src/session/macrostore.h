#pragma once

#include "protocol/macrorecord.h"
#include "protocol/mousekey.h"
#include "session/recordref.h"
#include "session/sharedrecordlist.h"

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SettingsStore;

// The user's macros of one product, kept in the settings store under a key of the product's name; the
// master copy from which the mouse's macro memory is written. Buttons assigned to a macro hold its index in
// the list (code1); an edit or a deletion that may wait names its macro by identity (RecordRef). Other
// programs may share the settings file, so every
// change is applied to the list as it is stored at that moment, never to the copy held here, and a change
// written by another program is read back as soon as the settings store reports it.
class MacroStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString productName READ productName NOTIFY productNameChanged)
    Q_PROPERTY(QJsonArray macroList READ macroListJson NOTIFY macroListChanged)

public:
    static constexpr int MaxMacros = 32; // entries of the mouse's macro directory

    // Runs while the settings file is locked, so it must not write to a settings store of the same file.
    using Change = std::function<QList<MacroRecord>(QList<MacroRecord> stored)>;

    explicit MacroStore(SettingsStore& settings, QObject* parent = nullptr);

    static QString storageKey(const QString& productName);

    // Where a button that called the macro at macroIndex points once the macro at deletedIndex is gone:
    // later macros move down by one; nothing for the deleted macro itself.
    static std::optional<int> indexAfterDeletion(int macroIndex, int deletedIndex);
    // The buttons after that deletion: those calling a later macro follow it; those calling the deleted
    // macro get the name and function of the factory button with their index, or none when there is no
    // such factory button.
    static QList<MouseKey> keysAfterDeletion(QList<MouseKey> keys, int deletedIndex,
                                             const QList<MouseKey>& factoryKeys);

    // The buttons once the list has changed: those calling one of the list's first `below` macros play it
    // as its type says (code3), so that a changed type reaches them.
    static QList<MouseKey> keysWithMacroTypes(QList<MouseKey> keys, const QList<MacroRecord>& macros,
                                              int below);

    QString productName() const { return m_list.productName(); }
    const QList<MacroRecord>& macroList() const { return m_list.records(); }
    QJsonArray macroListJson() const;

    // Reads the product's list and answers it; until then changes stay in memory and nothing is written,
    // so the empty list held before never replaces stored macros.
    QList<MacroRecord> initMacro(const QString& productName);

    // Each change answers whether it was made. Refused: indexes outside the list and growing the list
    // beyond MaxMacros. A list emptied by a change is stored.
    bool setMacroList(const QList<MacroRecord>& macros);
    bool setMacroList(const Change& change);
    // The identity of the macro at the index in the list held here; a null one outside it.
    RecordRef refAt(int index) const;
    std::optional<MacroRecord> find(const RecordRef& macro) const;

    // Appends a macro of type 0 with no actions, with an identity of its own.
    bool createMacro(const QString& name);
    bool changeMacroAction(int index, const QList<MacroAction>& actions);
    bool changeMacroName(int index, const QString& name);
    // These two answer the list as it is stored afterwards; the changed macro keeps its identity.
    QList<MacroRecord> changeMacroType(int index, int type);
    QList<MacroRecord> changeMacro(int index, const MacroRecord& record);
    // Exact and case-sensitive.
    bool checkName(const QString& name) const;
    // Deletes the macro wherever it stands in the stored list, and answers where that was; nothing when it
    // has gone already. Later macros move down by one index; buttons that call them are the caller's to
    // follow them (see keysAfterDeletion), as is rewriting the mouse's macro memory from the new list.
    std::optional<int> deleteMacro(const RecordRef& macro);
    // Takes the list as it is stored at this moment, changes another program made included.
    void catchUp() { m_list.catchUp(); }

signals:
    void productNameChanged();
    void macroListChanged();

private:
    using Edit = SharedRecordList<MacroRecord>::Edit;

    bool apply(const Edit& edit) { return m_list.apply(edit); }
    bool editAt(int index, const std::function<void(MacroRecord&)>& edit);

    SharedRecordList<MacroRecord> m_list;
    bool m_bound = false;
};
