#include "session/device/devicesession.h"

#include "protocol/mouseprotocol.h"
#include "session/device/blockwriter.h"
#include "session/device/deviceconnection.h"
#include "session/device/devicestate.h"
#include "session/device/factoryreset.h"
#include "session/device/macrosync.h"
#include "session/device/modellayout.h"
#include "session/device/profileloader.h"
#include "session/device/shownrecords.h"
#include "session/macrostore.h"
#include "session/mousekeynaming.h"
#include "session/profilestore.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSession, "krv.session")

DeviceSession::DeviceSession(HidRegistry& registry, SettingsStore& settings, Translate translate,
                             QObject* parent)
    : QObject(parent), m_translate(std::move(translate)), m_profile(new ProfileStore(settings, this)),
      m_macro(new MacroStore(settings, this)), m_connection(new DeviceConnection(registry, this)),
      m_state(new DeviceState(this)), m_layout(new ModelLayout(this)), m_shown(new ShownRecords(this)),
      m_writer(new BlockWriter(*m_connection, *m_shown, *m_profile, *m_macro, m_translate, this)),
      m_factoryReset(new FactoryReset(*m_connection, *m_shown, *m_layout, *m_profile, *m_writer, this)),
      m_profileLoader(new ProfileLoader(*m_connection, *m_shown, *m_profile, this)),
      m_macroSync(new MacroSync(*m_connection, *m_state, *m_shown, *m_profile, *m_macro, *m_writer,
                                m_translate, this)) {}

DeviceSession::~DeviceSession() = default;

int DeviceSession::profileIndex() const {
    return m_profile->positionOf(m_shown->profile()).value_or(-1);
}

void DeviceSession::openStoredLists(const QString& productName) {
    // The list just read is not followed: its active profile becomes the one shown.
    m_shown->setProfile({});
    m_profile->initProfiles(productName);
    m_shown->setProfile(m_profile->activeRef());
    m_macro->initMacro(productName);
}

void DeviceSession::disconnectMouse() {
    m_connection->close();
}

QCoro::Task<bool> DeviceSession::connectMouse(QList<HidFilter> filters, QString productName) {
    const QPointer<DeviceSession> self(this);
    const QPointer<MouseProtocol> mouse =
        co_await m_connection->open(std::move(filters), std::move(productName));
    if (!self)
        co_return false;
    if (!mouse) {
        qCInfo(lcSession) << "connectedMouse undefined, not find device!";
        co_return false;
    }
    const std::optional<DefaultConfig> description = mouse->loadDefaultConfig();
    if (!description) {
        qCWarning(lcSession) << "no model description for" << mouse->productName()
                             << "- not reading the mouse";
        co_return false;
    }
    m_layout->take(*description);
    m_shown->show(description->keys);

    m_connection->beginReading(mouse);
    co_await readMouse(mouse);
    if (!self)
        co_return false;
    m_connection->endReading(mouse);
    if (!mouse)
        co_return false;
    if (mouse == m_connection->mouse()) {
        m_state->listenTo(*mouse);
        connect(mouse, &MouseProtocol::levelReported, m_profileLoader, &ProfileLoader::followMouseLevel);
    }
    co_return true;
}

QCoro::Task<void> DeviceSession::readMouse(QPointer<MouseProtocol> mouse) {
    const QPointer<DeviceSession> self(this);
    const QString productName = mouse->productName();
    m_state->beginReads(productName, mouse->connectionKind());
    openStoredLists(productName);
    const QList<MacroRecord> macros = m_macro->macroList();

    const std::optional<QString> version = co_await mouse->readVersion();
    if (!self || !mouse)
        co_return;
    m_state->takeVersion(version);

    const std::optional<BatteryInfo> battery = co_await mouse->getBatteryInfo();
    if (!self || !mouse)
        co_return;
    m_state->takeBattery(battery);

    const std::optional<DefaultConfig> description = mouse->loadDefaultConfig();
    const std::optional<QList<MouseKey>> deviceKeys = co_await mouse->getMouseKeys();
    if (!self || !mouse)
        co_return;
    m_state->takeButtonsRead(deviceKeys.has_value());
    const bool interrupted = m_profile->loadInterrupted();
    if (deviceKeys && description && !interrupted) {
        const QList<MouseKey> merged =
            MouseKeyNaming(m_translate).merge(description->keys, *deviceKeys, macros);
        m_shown->show(merged);
        m_profile->updateMouseKeys(m_shown->profile(), merged);
    }

    const std::optional<MouseConfig> config = co_await mouse->getMouseConfigInfo();
    if (!self || !mouse)
        co_return;
    m_state->takeConfigurationRead(config.has_value());
    if (interrupted) {
        co_await m_profileLoader->reloadInterrupted(mouse);
        co_return;
    }
    if (config && config->isUsable()) {
        m_state->takeReportedLevel(config->dpi_index, config->report_rate);
        m_shown->replaceConfig(*config);
        m_profile->updateMouseConfig(m_shown->profile(), *config);
    }
}
