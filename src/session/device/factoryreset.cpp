#include "session/device/factoryreset.h"

#include "protocol/jsonlist.h"
#include "protocol/mouseprotocol.h"
#include "session/device/blockwriter.h"
#include "session/device/deviceconnection.h"
#include "session/device/modellayout.h"
#include "session/device/shownrecords.h"
#include "session/profilestore.h"

#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcFactoryReset, "krv.session.reset")

namespace {

// The configuration the factory reset writes: the model's, with the level flag following the level count.
MouseConfig factoryConfig(const MouseConfig& model) {
    MouseConfig config = model;
    config.dpi_flag = model.dpi_count;
    return config;
}

std::optional<DefaultConfig> descriptionOf(MouseProtocol* mouse) {
    return mouse ? mouse->loadDefaultConfig() : std::nullopt;
}

} // namespace

FactoryReset::FactoryReset(DeviceConnection& connection, ShownRecords& shown, ModelLayout& layout,
                           ProfileStore& profiles, BlockWriter& writer, QObject* parent)
    : QObject(parent), m_connection(connection), m_shown(shown), m_layout(layout), m_profiles(profiles),
      m_writer(writer), m_target(profiles) {}

QCoro::Task<EditLanding> FactoryReset::resetSingleKey(int index) {
    const QList<MouseKey>& model = m_layout.factoryKeys();
    const QList<MouseKey>& shown = m_shown.keys();
    if (index < 0 || index >= model.size() || index >= shown.size())
        co_return EditLanding::NotReached;
    MouseKey reset = shown.at(index);
    const MouseKey& factory = model.at(index);
    reset.keyName = factory.keyName;
    reset.setFunction(factory.function());
    QList<MouseKey> keys = shown;
    std::replace_if(
        keys.begin(), keys.end(), [index](const MouseKey& key) { return key.index == index; }, reset);
    const EditLanding landing = co_await m_writer.writeKeys(keys);
    co_return landing;
}

QCoro::Task<EditLanding> FactoryReset::resetAllMouseKeys() {
    const QList<MouseKey> factory = m_layout.factoryKeys();
    if (factory.isEmpty())
        co_return EditLanding::NotReached;
    qCDebug(lcFactoryReset).noquote()
        << "resetAllMouseKeys"
        << QString::fromUtf8(QJsonDocument(jsonList(factory)).toJson(QJsonDocument::Compact));
    const EditLanding landing = co_await m_writer.writeFactoryKeys(factory);
    co_return landing;
}

QCoro::Task<EditLanding> FactoryReset::restoreFactorySettings() {
    const QPointer<FactoryReset> self(this);
    const QPointer<MouseProtocol> mouse = m_connection.mouse();
    const RecordRef profile = m_shown.profile();
    const std::optional<DefaultConfig> description = descriptionOf(mouse);
    if (!description)
        co_return EditLanding::NotReached;
    const std::optional<DeviceLock> lock = co_await m_connection.lock(mouse);
    if (!self || !mouse || !lock)
        co_return EditLanding::NotReached;
    const MouseConfig config = factoryConfig(description->config);
    if (!m_target.mouseHolds(profile))
        co_return m_target.storeOnly(profile, [&](ProfileRecord& record) {
            record.defaultConfig = config;
            record.mouseKeys = description->keys;
        });
    // Each part is taken over only once the mouse has confirmed it, so that the session and the profile
    // never hold factory settings the mouse did not get.
    const bool configTaken = co_await mouse->setMouseConfigData(config);
    if (!self || !mouse || !configTaken)
        co_return EditLanding::NotReached;
    m_layout.take(*description);
    m_shown.replaceConfig(config);
    const bool configStored = m_profiles.updateMouseConfig(profile, config);
    const bool keysTaken = co_await mouse->resetAllMouseKeys();
    if (!self || !mouse || !keysTaken)
        co_return EditLanding::NotReached;
    m_shown.show(description->keys);
    const bool keysStored = m_profiles.updateMouseKeys(profile, description->keys);
    co_return configStored&& keysStored ? EditLanding::MouseAndProfile : EditLanding::ProfileGone;
}
