#include "ui/detail/keys/keysettingsviewmodel.h"

#include "keys/shippedkeydata.h"
#include "session/device/devicesession.h"
#include "session/macrostore.h"
#include "session/recordidentity.h"
#include "session/rules/buttonassignment.h"
#include "ui/detail/keys/cataloguetabmodel.h"
#include "ui/detail/keys/keymapviewmodel.h"
#include "ui/macro/macrolistmodel.h"
#include "ui/shell/toastmodel.h"

#include <QCoro/QCoroTask>
#include <QPointer>

namespace {

CatalogueTabModel* tabOf(FunctionCatalogue::Section section, QObject* parent) {
    return new CatalogueTabModel(section, ShippedKeyData::get().catalogueOrEmpty().groups(section), parent);
}

} // namespace

KeySettingsViewModel::KeySettingsViewModel(DeviceSession& session, KeyMapViewModel& keyMap,
                                           ToastModel* toasts, QObject* parent)
    : QObject(parent), m_session(session), m_keyMap(keyMap), m_toasts(toasts),
      m_systemKeys(tabOf(FunctionCatalogue::Section::SystemKey, this)),
      m_keyboardKeys(tabOf(FunctionCatalogue::Section::Keyboard, this)),
      m_instructions(tabOf(FunctionCatalogue::Section::Other, this)), m_macros(new MacroListModel(this)),
      m_open(isOpen()) {
    connect(&m_keyMap, &KeyMapViewModel::selectedChanged, this, &KeySettingsViewModel::followSelection);
    connect(m_session.macro(), &MacroStore::macroListChanged, this, &KeySettingsViewModel::showMacros);
    showMacros();
}

void KeySettingsViewModel::setTranslate(const Translate& translate) {
    for (CatalogueTabModel* tab : {m_systemKeys, m_keyboardKeys, m_instructions})
        tab->setTranslate(translate);
}

bool KeySettingsViewModel::isOpen() const {
    return m_keyMap.selected() >= 0;
}

void KeySettingsViewModel::setCurrentTab(int tab) {
    if (tab < SystemTab || tab > MacroTab || tab == m_currentTab)
        return;
    m_currentTab = tab;
    emit currentTabChanged();
}

bool KeySettingsViewModel::canCreateMacro() const {
    return m_session.macro()->macroList().size() < MacroStore::MaxMacros;
}

void KeySettingsViewModel::followSelection() {
    if (isOpen() == m_open)
        return;
    m_open = isOpen();
    if (m_open) {
        setCurrentTab(SystemTab);
        for (CatalogueTabModel* tab : {m_systemKeys, m_keyboardKeys, m_instructions})
            tab->restart();
    }
    emit openChanged();
}

void KeySettingsViewModel::chooseEntry(CatalogueTabModel* tab, int row) {
    if (!tab || !isOpen())
        return;
    const auto assignment = tab->assignmentAt(row);
    if (!assignment) {
        tab->toggle(row);
        return;
    }
    if (m_keyMap.assign(m_keyMap.selected(), *assignment))
        tab->choose(row);
}

void KeySettingsViewModel::chooseMacro(int index) {
    const QList<MacroRecord>& macros = m_session.macro()->macroList();
    if (!isOpen() || index < 0 || index >= macros.size())
        return;
    m_keyMap.assign(m_keyMap.selected(), ButtonAssignment::fromMacro(index, macros.at(index)));
}

MacroEditorViewModel* KeySettingsViewModel::createMacro() {
    if (!canCreateMacro())
        return nullptr;
    return new MacroEditorViewModel(m_session, m_toasts, MacroDraft::creating(), {}, this);
}

MacroEditorViewModel* KeySettingsViewModel::editMacro(int index) {
    const std::optional<MacroRecord> macro = storedMacroAt(index);
    if (!macro)
        return nullptr;
    return new MacroEditorViewModel(m_session, m_toasts, MacroDraft::editing(*macro), {}, this);
}

void KeySettingsViewModel::deleteMacro(int index) {
    // One deletion at a time: the rows move up as one goes, so a second click of a double click would
    // otherwise delete the macro that took the first one's place.
    if (m_deleting)
        return;
    if (const std::optional<MacroRecord> macro = storedMacroAt(index))
        removeMacro(RecordIdentity::refOf(*macro));
}

std::optional<MacroRecord> KeySettingsViewModel::storedMacroAt(int index) {
    MacroStore& store = *m_session.macro();
    const RecordRef shown = store.refAt(index);
    if (shown.isNull())
        return std::nullopt;
    // Another program may have deleted it just now, before its change notice has come in.
    store.catchUp();
    std::optional<MacroRecord> macro = store.find(shown);
    if (!macro && m_toasts)
        m_toasts->show(ToastDescription{.title = QStringLiteral("macroGone"),
                                        .status = ToastDescription::Status::Error,
                                        .placement = ToastDescription::Placement::Top,
                                        .closable = true});
    return macro;
}

QCoro::Task<void> KeySettingsViewModel::removeMacro(RecordRef macro) {
    const QPointer<KeySettingsViewModel> self(this);
    m_deleting = true;
    const Outcome failure = co_await m_session.macroSync().deleteMacro(macro);
    if (!self)
        co_return;
    m_deleting = false;
    if (failure && m_toasts)
        m_toasts->show(ToastDescription::failed(*failure, QStringLiteral("recordMacro")));
}

void KeySettingsViewModel::showMacros() {
    const bool couldCreate = m_macros->rowCount() < MacroStore::MaxMacros;
    m_macros->setMacros(m_session.macro()->macroList());
    if (couldCreate != canCreateMacro())
        emit macroCountChanged();
}
