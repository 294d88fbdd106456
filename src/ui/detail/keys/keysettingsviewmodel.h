#pragma once

#include "keys/translate.h"
#include "protocol/macrorecord.h"
#include "session/recordref.h"
#include "ui/detail/keys/cataloguetabmodel.h"
#include "ui/macro/macroeditorviewmodel.h"
#include "ui/macro/macrolistmodel.h"

#include <QCoro/QCoroFwd>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class DeviceSession;
class KeyMapViewModel;
class ToastModel;

// The key settings panel beside the mouse picture: open while a button is selected, on its System tab at
// first, with the three catalogue tabs and the macro list. Choosing an entry or a macro gives it to the
// selected button through the key map's one assignment procedure. The panel's tab, the open groups and the
// chosen entries last as long as the panel: they start afresh each time it opens.
class KeySettingsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the key map's view model")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    Q_PROPERTY(CatalogueTabModel* systemKeys READ systemKeys CONSTANT)
    Q_PROPERTY(CatalogueTabModel* keyboardKeys READ keyboardKeys CONSTANT)
    Q_PROPERTY(CatalogueTabModel* instructions READ instructions CONSTANT)
    Q_PROPERTY(MacroListModel* macros READ macros CONSTANT)
    Q_PROPERTY(bool canCreateMacro READ canCreateMacro NOTIFY macroCountChanged)

public:
    enum Tab { SystemTab, KeyboardTab, InstructionTab, MacroTab };
    Q_ENUM(Tab)

    KeySettingsViewModel(DeviceSession& session, KeyMapViewModel& keyMap, ToastModel* toasts,
                         QObject* parent = nullptr);

    void setTranslate(const Translate& translate);

    bool isOpen() const;
    int currentTab() const { return m_currentTab; }
    void setCurrentTab(int tab);
    CatalogueTabModel* systemKeys() const { return m_systemKeys; }
    CatalogueTabModel* keyboardKeys() const { return m_keyboardKeys; }
    CatalogueTabModel* instructions() const { return m_instructions; }
    MacroListModel* macros() const { return m_macros; }
    // The mouse's macro directory has room for another.
    bool canCreateMacro() const;

    // A click (or Enter) on a row of a catalogue tab: a heading opens or closes its group, an entry goes to
    // the selected button and, unless refused, becomes the tab's chosen entry.
    Q_INVOKABLE void chooseEntry(CatalogueTabModel* tab, int row);
    // A click on a macro of the list: it goes to the selected button without a toast.
    Q_INVOKABLE void chooseMacro(int index);
    // The macro dialogs' view models: a new macro (null at 32 macros), or a copy of the macro at index (null,
    // with a toast, where there is none any more). The dialog dismisses them when it closes.
    Q_INVOKABLE MacroEditorViewModel* createMacro();
    Q_INVOKABLE MacroEditorViewModel* editMacro(int index);
    // The delete icon: at once, without a confirmation. Buttons keep calling the macros they called. While
    // one deletion is under way, others are ignored.
    Q_INVOKABLE void deleteMacro(int index);

signals:
    void openChanged();
    void currentTabChanged();
    void macroCountChanged();

private:
    void followSelection();
    void showMacros();
    QCoro::Task<void> removeMacro(RecordRef macro);
    // The macro a row showed, as the stored list holds it now; nothing, with a toast, once it has gone.
    std::optional<MacroRecord> storedMacroAt(int index);

    DeviceSession& m_session;
    KeyMapViewModel& m_keyMap;
    ToastModel* m_toasts;
    CatalogueTabModel* m_systemKeys;
    CatalogueTabModel* m_keyboardKeys;
    CatalogueTabModel* m_instructions;
    MacroListModel* m_macros;
    int m_currentTab = SystemTab;
    bool m_open = false;
    bool m_deleting = false;
};
