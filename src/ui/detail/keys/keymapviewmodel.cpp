#include "ui/detail/keys/keymapviewmodel.h"

#include "i18n/languageselection.h"
#include "session/device/devicesession.h"
#include "session/device/devicestate.h"
#include "session/device/modellayout.h"
#include "session/device/shownrecords.h"
#include "session/rules/assignbutton.h"
#include "session/rules/editrefusal.h"
#include "ui/detail/keys/buttonlabelmodel.h"
#include "ui/detail/keys/keysettingsviewmodel.h"
#include "ui/shell/toastmodel.h"

#include <QCoro/QCoroTask>
#include <QPointer>

KeyMapViewModel::KeyMapViewModel(DeviceSession& session, ToastModel* toasts, QObject* parent)
    : QObject(parent), m_session(session), m_toasts(toasts), m_labels(new ButtonLabelModel(this)),
      m_settings(new KeySettingsViewModel(session, *this, toasts, this)),
      m_translate([](const QString& key) { return key; }) {
    connect(&m_session.shown(), &ShownRecords::keysChanged, this, &KeyMapViewModel::showLabels);
    connect(&m_session.layout(), &ModelLayout::changed, this, &KeyMapViewModel::showLabels);
    connect(&m_session.state(), &DeviceState::identityChanged, this, &KeyMapViewModel::showLabels);
    showLabels();
}

void KeyMapViewModel::followLanguage(LanguageSelection& language) {
    LanguageSelection* selection = &language;
    m_translate = [selection](const QString& key) { return selection->t(key); };
    connect(&language, &LanguageSelection::languageChanged, this, &KeyMapViewModel::showLabels);
    connect(&language, &LanguageSelection::languageChanged, m_settings,
            [this] { m_settings->setTranslate(m_translate); });
    m_settings->setTranslate(m_translate);
    showLabels();
}

bool KeyMapViewModel::hasKeys() const {
    return !m_session.shown().keys().isEmpty();
}

bool KeyMapViewModel::allAtDefault() const {
    return allButtonsAtDefault(layout(), m_session.shown().keys());
}

KeyPanelLayout KeyMapViewModel::layout() const {
    return keyPanelLayoutFor(m_session.state().deviceName());
}

void KeyMapViewModel::select(int index) {
    if (index < 0 || index >= m_session.layout().keysLayout().size() ||
        !ButtonLabelModel::hasLabel(layout(), index))
        return;
    setSelected(index);
}

void KeyMapViewModel::setSelected(int index) {
    if (index == m_selected)
        return;
    m_selected = index;
    showLabels();
    emit selectedChanged();
}

void KeyMapViewModel::drop(int index, const QString& payload) {
    if (!ButtonLabelModel::hasLabel(layout(), index))
        return;
    if (const auto assignment = ButtonAssignment::fromDragPayload(payload.toUtf8(), m_translate))
        assign(index, *assignment);
}

bool KeyMapViewModel::assign(int index, const ButtonAssignment& assignment) {
    const auto assigned = assignButton(m_session.shown().keys(), index, assignment, m_translate);
    if (const auto* refusal = std::get_if<EditRefusal>(&assigned)) {
        if (const QString key = messageKey(*refusal); !key.isEmpty())
            inform(m_translate(key));
        return false;
    }
    const ButtonAssigned& done = std::get<ButtonAssigned>(assigned);
    write(done.keys, done.toast);
    return true;
}

QCoro::Task<void> KeyMapViewModel::write(QList<MouseKey> keys, QString confirmation) {
    const QPointer<KeyMapViewModel> self(this);
    const QString profileName = m_session.shown().profile().name;
    const EditLanding landing = co_await m_session.writer().writeKeys(std::move(keys));
    if (!self)
        co_return;
    if (isKept(landing) && !confirmation.isEmpty())
        inform(confirmation);
    tellNotKept(landing, profileName);
}

void KeyMapViewModel::restoreDefault(int index) {
    setSelected(-1);
    restore(index);
}

QCoro::Task<void> KeyMapViewModel::restore(int index) {
    const QPointer<KeyMapViewModel> self(this);
    const QString profileName = m_session.shown().profile().name;
    const EditLanding landing = co_await m_session.factoryReset().resetSingleKey(index);
    if (self)
        tellNotKept(landing, profileName);
}

void KeyMapViewModel::resetAll() {
    setSelected(-1);
    restoreAll();
}

QCoro::Task<void> KeyMapViewModel::restoreAll() {
    const QPointer<KeyMapViewModel> self(this);
    const QString profileName = m_session.shown().profile().name;
    const EditLanding landing = co_await m_session.factoryReset().resetAllMouseKeys();
    if (self)
        tellNotKept(landing, profileName);
}

void KeyMapViewModel::showLabels() {
    m_labels->setState({m_session.layout().keysLayout(), m_session.shown().keys(), layout(), m_selected},
                       m_translate);
    emit keysChanged();
}

void KeyMapViewModel::tellNotKept(EditLanding landing, const QString& profileName) {
    const auto toast = ToastDescription::notKept(QStringLiteral("keySetting"), landing, profileName);
    if (m_toasts && toast)
        m_toasts->show(*toast);
}

void KeyMapViewModel::inform(const QString& text) {
    if (!m_toasts)
        return;
    m_toasts->show(ToastDescription{.title = text,
                                    .status = ToastDescription::Status::Info,
                                    .duration = ToastDescription::Duration::Long,
                                    .placement = ToastDescription::Placement::Top,
                                    .closable = true,
                                    .scheme = ToastDescription::Scheme::Blue});
}
