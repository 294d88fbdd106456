#include "session/devicesession.h"

#include "hid/commandqueue.h"
#include "hid/hidregistry.h"
#include "protocol/jsonlist.h"
#include "protocol/macromemoryimage.h"
#include "protocol/modeldescriptionloader.h"
#include "protocol/modeltable.h"
#include "protocol/mouseprotocol.h"
#include "session/blockmerge.h"
#include "session/devicelock.h"
#include "session/macrostore.h"
#include "session/mousekeynaming.h"
#include "session/profilestore.h"
#include "session/recordidentity.h"
#include "session/runtimefolder.h"

#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcSession, "krv.session")

namespace {

QString compact(const QJsonArray& list) {
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// The configuration the factory reset writes: the model's, with the level flag following the level count.
MouseConfig factoryConfig(const MouseConfig& model) {
    MouseConfig config = model;
    config.dpi_flag = model.dpi_count;
    return config;
}

// A configuration read of a mouse whose first level holds a value it could really use.
bool isUsable(const MouseConfig& config) {
    return config.dpi1_value > 0 && config.dpi1_value < 65000;
}

} // namespace

std::optional<HidDeviceEntry> DeviceSession::chooseDevice(QList<HidDeviceEntry> devices,
                                                          const QString& productName) {
    if (devices.size() == 1)
        return devices.first();
    std::stable_sort(devices.begin(), devices.end(), [](const HidDeviceEntry& a, const HidDeviceEntry& b) {
        return a.vendorId < b.vendorId;
    });
    const auto chosen =
        std::find_if(devices.begin(), devices.end(), [&productName](const HidDeviceEntry& entry) {
            return productName.isEmpty() || entry.productName == productName;
        });
    if (chosen == devices.end())
        return std::nullopt;
    return *chosen;
}

DeviceSession::DeviceSession(HidRegistry& registry, SettingsStore& settings, Translate translate,
                             QObject* parent)
    : QObject(parent), m_registry(registry), m_translate(std::move(translate)),
      m_profile(new ProfileStore(settings, this)), m_macro(new MacroStore(settings, this)) {
    connect(m_profile, &ProfileStore::profilesChanged, this, &DeviceSession::followActiveProfile);
}

DeviceSession::~DeviceSession() = default;

DpiRange DeviceSession::initialDpiRange() {
    return {200, 12000, 6, 2, {200, 400, 600, 800, 1000, 12000}};
}

int DeviceSession::compareVersions(const QString& a, const QString& b) {
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < left.size() && i < right.size(); ++i) {
        bool leftIsNumber = false;
        bool rightIsNumber = false;
        const double l = left.at(i).toDouble(&leftIsNumber);
        const double r = right.at(i).toDouble(&rightIsNumber);
        if (!leftIsNumber || !rightIsNumber)
            continue;
        if (l < r)
            return -1;
        if (l > r)
            return 1;
    }
    return 0;
}

QJsonArray DeviceSession::mouseLayoutJson() const {
    return jsonList(m_mouseLayout);
}

QJsonArray DeviceSession::mouseKeysJson() const {
    return jsonList(m_mouseKeys);
}

QJsonObject DeviceSession::mouseDPIInfoJson() const {
    return m_mouseDPIInfo.toJson();
}

QJsonArray DeviceSession::mouseDPIGroupsJson() const {
    return jsonList(m_mouseDPIGroups);
}

QJsonObject DeviceSession::mouseConfigInfoJson() const {
    return m_mouseConfigInfo ? m_mouseConfigInfo->toJson() : QJsonObject();
}

template <typename T> void DeviceSession::assign(T& field, const T& value, void (DeviceSession::*changed)()) {
    if (field == value)
        return;
    field = value;
    emit(this->*changed)();
}

void DeviceSession::setMouseKeys(const QList<MouseKey>& keys) {
    assign(m_mouseKeys, keys, &DeviceSession::mouseKeysChanged);
}

void DeviceSession::setMouseConfigInfo(const MouseConfig& config) {
    ++m_configGeneration;
    assign(m_mouseConfigInfo, std::optional(config), &DeviceSession::mouseConfigInfoChanged);
}

void DeviceSession::setDpiSyncData(bool sync) {
    assign(m_dpiSyncData, sync, &DeviceSession::dpiSyncDataChanged);
}

void DeviceSession::setCurrentTab(const QString& tab) {
    assign(m_currentTab, tab, &DeviceSession::currentTabChanged);
}

void DeviceSession::setSelKeyIndex(int index) {
    assign(m_selKeyIndex, index, &DeviceSession::selKeyIndexChanged);
}

int DeviceSession::profileIndex() const {
    return m_profile->positionOf(m_currentProfile).value_or(-1);
}

void DeviceSession::setCurrentProfile(const RecordRef& profile) {
    assign(m_currentProfile, profile, &DeviceSession::currentProfileChanged);
}

void DeviceSession::openStoredLists(const QString& productName) {
    // The list just read is not followed: its active profile becomes the current one.
    m_currentProfile = {};
    m_profile->initProfiles(productName);
    setCurrentProfile(m_profile->activeRef());
    m_macro->initMacro(productName);
}

void DeviceSession::setDeviceStatus(bool status) {
    assign(m_deviceStatus, status, &DeviceSession::deviceStatusChanged);
}

QCoro::Task<MouseProtocol*> DeviceSession::connectHidMouse(QList<HidFilter> filters, QString productName) {
    const QPointer<DeviceSession> self(this);
    const bool force = false;
    const bool userAction = false;
    const QList<HidDeviceEntry> devices = co_await m_registry.devices(force, std::move(filters), userAction);
    if (!self)
        co_return nullptr;
    const std::optional<HidDeviceEntry> chosen = chooseDevice(devices, productName);
    if (!chosen)
        co_return nullptr;
    co_return new MouseProtocol(CommandQueue(m_registry, chosen->address), this);
}

QCoro::Task<bool> DeviceSession::connectMouse(QList<HidFilter> filters, QString productName) {
    const QPointer<DeviceSession> self(this);
    const QPointer<MouseProtocol> mouse =
        co_await connectHidMouse(std::move(filters), std::move(productName));
    if (!self)
        co_return false;
    if (!mouse) {
        qCInfo(lcSession) << "connectedMouse undefined, not find device!";
        co_return false;
    }
    setDeviceStatus(true);
    replaceConnection(mouse);

    const std::optional<DefaultConfig> description = mouse->loadDefaultConfig();
    if (!description) {
        qCWarning(lcSession) << "no model description for" << mouse->productName()
                             << "- not reading the mouse";
        co_return false;
    }
    applyModelDescription(*description);

    m_reading.insert(mouse);
    co_await initAllMouseData(mouse);
    if (!self)
        co_return false;
    m_reading.remove(mouse);
    if (!mouse)
        co_return false;
    if (mouse == m_connectedMouse)
        addNotificationListeners(*mouse);
    else
        retire(mouse); // a later connect or a disconnect took over while this one read
    co_return true;
}

void DeviceSession::replaceConnection(MouseProtocol* mouse) {
    MouseProtocol* previous = m_connectedMouse;
    m_connectedMouse = mouse;
    if (previous != mouse) {
        emit connectedMouseChanged();
        retire(previous);
    }
}

void DeviceSession::retire(MouseProtocol* mouse) {
    // Still reading: the read's own end retires it.
    if (mouse && mouse != m_connectedMouse && !m_reading.contains(mouse))
        mouse->deleteLater();
}

void DeviceSession::disconnectMouse() {
    setDeviceStatus(false);
    replaceConnection(nullptr);
}

void DeviceSession::applyModelDescription(const DefaultConfig& description) {
    applyModelLayout(description);
    setMouseKeys(description.keys);
}

void DeviceSession::applyModelLayout(const DefaultConfig& description) {
    assign(m_mouseLayout, description.keysLayout, &DeviceSession::mouseLayoutChanged);
    assign(m_mouseDPIInfo, description.dpiConfig, &DeviceSession::mouseDPIInfoChanged);
    assign(m_mouseDPIGroups, description.dpi, &DeviceSession::mouseDPIGroupsChanged);
}

QCoro::Task<void> DeviceSession::initAllMouseData(QPointer<MouseProtocol> mouse) {
    const QPointer<DeviceSession> self(this);
    m_initialReads = {};
    const QString productName = mouse->productName();
    assign(m_deviceId, productName, &DeviceSession::deviceIdChanged);
    openStoredLists(productName);
    const QList<MacroRecord> macros = m_macro->macroList();
    assign(m_deviceName, productName, &DeviceSession::deviceNameChanged);
    assign(m_connectMode, mouse->getConnectMode(), &DeviceSession::connectModeChanged);

    const std::optional<QString> version = co_await mouse->readVersion();
    if (!self || !mouse)
        co_return;
    m_initialReads.version = version.has_value();
    const QString versionText = version.value_or(QStringLiteral("0.0.0"));
    qCDebug(lcSession) << "version_info" << versionText;
    assign(m_deviceVersion, versionText, &DeviceSession::deviceVersionChanged);
    assign(m_dongleVersion, versionText, &DeviceSession::dongleVersionChanged);

    const std::optional<BatteryInfo> battery = co_await mouse->getBatteryInfo();
    if (!self || !mouse)
        co_return;
    m_initialReads.battery = battery.has_value();
    if (battery && battery->battery_value > 0) {
        assign(m_battery, battery->battery_value, &DeviceSession::batteryChanged);
        assign(m_chargeFlag, battery->charge_flag, &DeviceSession::chargeFlagChanged);
    }
    assign(m_hasMacroType4, compareVersions(versionText, MacroType4Version) >= 0,
           &DeviceSession::hasMacroType4Changed);

    const std::optional<DefaultConfig> description = mouse->loadDefaultConfig();
    const std::optional<QList<MouseKey>> deviceKeys = co_await mouse->getMouseKeys();
    if (!self || !mouse)
        co_return;
    m_initialReads.buttons = deviceKeys.has_value();
    const bool interrupted = m_profile->loadInterrupted();
    if (deviceKeys && description && !interrupted)
        takeOverButtons(*description, *deviceKeys, macros);

    const std::optional<MouseConfig> config = co_await mouse->getMouseConfigInfo();
    if (!self || !mouse)
        co_return;
    m_initialReads.configuration = config.has_value();
    if (interrupted) {
        co_await restoreActiveProfile(mouse);
        co_return;
    }
    if (config && isUsable(*config))
        takeOverConfig(*config);
}

QCoro::Task<void> DeviceSession::restoreActiveProfile(QPointer<MouseProtocol> mouse) {
    const std::optional<ProfileRecord> active = m_profile->currentProfile();
    if (!active || mouse != m_connectedMouse)
        co_return;
    qCInfo(lcSession) << "a profile load was interrupted; writing the active profile to the mouse again";
    co_await loadProfile(RecordIdentity::refOf(*active));
}

void DeviceSession::takeOverButtons(const DefaultConfig& description, const QList<MouseKey>& deviceKeys,
                                    const QList<MacroRecord>& macros) {
    const QList<MouseKey> merged = MouseKeyNaming(m_translate).merge(description.keys, deviceKeys, macros);
    setMouseKeys(merged);
    m_profile->updateMouseKeys(m_currentProfile, merged);
}

void DeviceSession::takeOverConfig(const MouseConfig& config) {
    assign(m_mouseDpi, config.dpi_index, &DeviceSession::mouseDpiChanged);
    assign(m_mouseReportRate, config.report_rate, &DeviceSession::mouseReportRateChanged);
    setMouseConfigInfo(config);
    // Raised once the record is in place, so that a tab answering the flag at once reads the new record.
    setDpiSyncData(true);
    m_profile->updateMouseConfig(m_currentProfile, config);
}

void DeviceSession::followMouseLevel(const StatusNotice& status) {
    // A profile being loaded writes the whole block after the button was pressed: its level stays.
    if (!m_mouseConfigInfo || m_loadingProfiles > 0)
        return;
    MouseConfig config = *m_mouseConfigInfo;
    if (status.dpi >= 0 && status.dpi < config.dpi_count)
        config.dpi_index = status.dpi;
    if (MouseConfig::reportRateHz(status.reportRate))
        config.report_rate = status.reportRate;
    if (config == *m_mouseConfigInfo)
        return;
    // Not a record of its own: a write under way still shows what it wrote once it ends.
    assign(m_mouseConfigInfo, std::optional(config), &DeviceSession::mouseConfigInfoChanged);
    m_profile->updateMouseConfig(m_currentProfile, config);
}

void DeviceSession::addNotificationListeners(MouseProtocol& mouse) {
    const QPointer<DeviceSession> self(this);
    mouse.addListener(QStringLiteral("statu"), [self](const Notification& notification) {
        const auto& status = std::get<StatusNotice>(notification);
        if (!self)
            return;
        self->assign(self->m_mouseDpi, status.dpi, &DeviceSession::mouseDpiChanged);
        self->assign(self->m_mouseReportRate, status.reportRate, &DeviceSession::mouseReportRateChanged);
        self->followMouseLevel(status);
    });
    mouse.addListener(QStringLiteral("battery"), [self](const Notification& notification) {
        const auto& battery = std::get<BatteryNotice>(notification);
        if (!self)
            return;
        self->assign(self->m_battery, battery.battery, &DeviceSession::batteryChanged);
        self->assign(self->m_chargeFlag, battery.charge_flag, &DeviceSession::chargeFlagChanged);
    });
    mouse.addListener(QStringLiteral("mouse_status"), [self](const Notification& notification) {
        const auto& status = std::get<MouseStatusNotice>(notification);
        qCDebug(lcSession) << "mouse_status" << status.mouse_status;
        if (self)
            self->assign(self->m_mouseStatus, status.mouse_status, &DeviceSession::mouseStatusChanged);
    });
    mouse.addListener(QStringLiteral("match"), [](const Notification&) {});
}

QCoro::Task<EditLanding> DeviceSession::resetSingleKey(int index) {
    if (!m_connectedMouse)
        co_return EditLanding::NotReached;
    const std::optional<DefaultConfig> description = m_connectedMouse->loadDefaultConfig();
    if (!description || index < 0 || index >= description->keys.size() || index >= m_mouseKeys.size())
        co_return EditLanding::NotReached;
    MouseKey reset = m_mouseKeys.at(index);
    const MouseKey& factory = description->keys.at(index);
    reset.keyName = factory.keyName;
    reset.setFunction(factory.function());
    QList<MouseKey> keys = m_mouseKeys;
    std::replace_if(
        keys.begin(), keys.end(), [index](const MouseKey& key) { return key.index == index; }, reset);
    const EditLanding landing = co_await writeKeys(keys);
    co_return landing;
}

QCoro::Task<EditLanding> DeviceSession::resetAllMouseKeys() {
    const QPointer<MouseProtocol> mouse = m_connectedMouse;
    const std::optional<DefaultConfig> description = mouse ? mouse->loadDefaultConfig() : std::nullopt;
    if (!description)
        co_return EditLanding::NotReached;
    qCDebug(lcSession).noquote() << "resetAllMouseKeys" << compact(jsonList(description->keys));
    const QList<MouseKey> factory = description->keys;
    const EditLanding landing = co_await sendKeys(factory, KeysFrame::Factory);
    co_return landing;
}

QCoro::Task<EditLanding> DeviceSession::restoreFactorySettings() {
    const QPointer<DeviceSession> self(this);
    const QPointer<MouseProtocol> mouse = m_connectedMouse;
    const RecordRef profile = m_currentProfile;
    const std::optional<DefaultConfig> description = mouse ? mouse->loadDefaultConfig() : std::nullopt;
    if (!description)
        co_return EditLanding::NotReached;
    const std::optional<DeviceLock> lock = co_await lockDevice(mouse);
    if (!self || !mouse || !lock)
        co_return EditLanding::NotReached;
    const MouseConfig config = factoryConfig(description->config);
    if (!mouseHolds(profile))
        co_return storeOnly(profile, [&](ProfileRecord& record) {
            record.defaultConfig = config;
            record.mouseKeys = description->keys;
        });
    // Each part is taken over only once the mouse has confirmed it, so that the session and the profile
    // never hold factory settings the mouse did not get.
    const bool configTaken = co_await mouse->setMouseConfigData(config);
    if (!self || !mouse || !configTaken)
        co_return EditLanding::NotReached;
    applyModelLayout(*description);
    setMouseConfigInfo(config);
    setDpiSyncData(true);
    const bool configStored = m_profile->updateMouseConfig(profile, config);
    const bool keysTaken = co_await mouse->resetAllMouseKeys();
    if (!self || !mouse || !keysTaken)
        co_return EditLanding::NotReached;
    setMouseKeys(description->keys);
    const bool keysStored = m_profile->updateMouseKeys(profile, description->keys);
    co_return configStored&& keysStored ? EditLanding::MouseAndProfile : EditLanding::ProfileGone;
}

QCoro::Task<EditLanding> DeviceSession::writeConfig(MouseConfig config) {
    const QPointer<DeviceSession> self(this);
    const QPointer<MouseProtocol> mouse = m_connectedMouse;
    if (!mouse) {
        qCWarning(lcSession) << "connectedMouse is null, updateMouseConfigData skipped.";
        co_return EditLanding::NotReached;
    }
    const RecordRef profile = m_currentProfile;
    const std::optional<MouseConfig> before = m_mouseConfigInfo;
    setMouseConfigInfo(config);
    const int generation = m_configGeneration;
    const BlockWrite<MouseConfig> written = co_await writeMergedConfig(mouse, profile, before, config);
    if (!self)
        co_return EditLanding::NotReached;
    if (written.landing == EditLanding::MouseAndProfile) {
        // Shows what the mouse now holds, other programs' changes included, unless a later edit has
        // replaced this one meanwhile.
        if (m_configGeneration == generation)
            setMouseConfigInfo(written.block);
        co_return m_profile->updateMouseConfig(profile, written.block) ? EditLanding::MouseAndProfile
                                                                       : EditLanding::ProfileGone;
    }
    if (!isKept(written.landing)) {
        qCWarning(lcSession) << "the configuration was kept nowhere; the session keeps its last record";
        if (before && m_configGeneration == generation) {
            setMouseConfigInfo(*before);
            setDpiSyncData(true);
        }
    }
    co_return written.landing;
}

QCoro::Task<DeviceSession::BlockWrite<MouseConfig>>
DeviceSession::writeMergedConfig(QPointer<MouseProtocol> mouse, RecordRef profile,
                                 std::optional<MouseConfig> base, MouseConfig edited) {
    const QPointer<DeviceSession> self(this);
    const std::optional<DeviceLock> lock = co_await lockDevice(mouse);
    if (!self || !mouse || !lock)
        co_return {};
    if (!mouseHolds(profile))
        co_return {storeOnly(profile,
                             [&](ProfileRecord& record) {
                                 record.defaultConfig =
                                     base ? BlockMerge::merge(*base, edited, record.defaultConfig) : edited;
                             }),
                   {}};
    const std::optional<MouseConfig> current = co_await mouse->getMouseConfigInfo();
    if (!mouse || !current)
        co_return {};
    // A blank block (a mouse just reset) holds nothing worth keeping.
    const MouseConfig merged =
        base && isUsable(*current) ? BlockMerge::merge(*base, edited, *current) : edited;
    const bool taken = co_await mouse->setMouseConfigData(merged);
    if (!taken)
        co_return {};
    co_return {EditLanding::MouseAndProfile, merged};
}

QCoro::Task<EditLanding> DeviceSession::writeKeys(QList<MouseKey> keys) {
    if (!m_connectedMouse) {
        setMouseKeys(keys);
        co_return m_profile->updateMouseKeys(m_currentProfile, keys) ? EditLanding::ProfileOnly
                                                                     : EditLanding::ProfileGone;
    }
    const EditLanding landing = co_await sendKeys(keys, KeysFrame::Block);
    co_return landing;
}

QCoro::Task<EditLanding> DeviceSession::sendKeys(QList<MouseKey> keys, KeysFrame frame) {
    const QPointer<DeviceSession> self(this);
    const QPointer<MouseProtocol> mouse = m_connectedMouse;
    const RecordRef profile = m_currentProfile;
    const QList<MouseKey> before = m_mouseKeys;
    setMouseKeys(keys);
    const BlockWrite<QList<MouseKey>> written = co_await writeMergedKeys(mouse, profile, before, keys, frame);
    if (!self)
        co_return EditLanding::NotReached;
    if (written.landing == EditLanding::MouseAndProfile) {
        if (m_mouseKeys == keys)
            setMouseKeys(written.block);
        co_return m_profile->updateMouseKeys(profile, written.block) ? EditLanding::MouseAndProfile
                                                                     : EditLanding::ProfileGone;
    }
    if (!isKept(written.landing)) {
        qCWarning(lcSession) << "the buttons were kept nowhere; the session keeps its last list";
        if (m_mouseKeys == keys)
            setMouseKeys(before);
    }
    co_return written.landing;
}

QCoro::Task<DeviceSession::BlockWrite<QList<MouseKey>>>
DeviceSession::writeMergedKeys(QPointer<MouseProtocol> mouse, RecordRef profile, QList<MouseKey> base,
                               QList<MouseKey> edited, KeysFrame frame) {
    const QPointer<DeviceSession> self(this);
    const std::optional<DeviceLock> lock = co_await lockDevice(mouse);
    if (!self || !mouse || !lock)
        co_return {};
    if (!mouseHolds(profile))
        co_return {storeOnly(profile,
                             [&](ProfileRecord& record) {
                                 record.mouseKeys = frame == KeysFrame::Factory
                                                        ? edited
                                                        : BlockMerge::merge(base, edited, record.mouseKeys);
                             }),
                   {}};
    if (frame == KeysFrame::Factory) {
        const bool reset = co_await mouse->resetAllMouseKeys();
        co_return reset ? BlockWrite<QList<MouseKey>>{EditLanding::MouseAndProfile, edited}
                        : BlockWrite<QList<MouseKey>>{};
    }
    const std::optional<QList<MouseKey>> current = co_await mouse->getMouseKeys();
    if (!self || !mouse || !current)
        co_return {};
    const QList<MouseKey> named = MouseKeyNaming(m_translate).merge(base, *current, m_macro->macroList());
    const QList<MouseKey> merged = BlockMerge::merge(base, edited, named);
    const bool taken = co_await mouse->setMouseKeys(merged);
    if (!taken)
        co_return {};
    co_return {EditLanding::MouseAndProfile, merged};
}

bool DeviceSession::mouseHolds(const RecordRef& profile) {
    m_profile->catchUp();
    const std::optional<int> position = m_profile->positionOf(profile);
    return position && m_profile->profiles().at(*position).active;
}

EditLanding DeviceSession::storeOnly(const RecordRef& profile,
                                     const std::function<void(ProfileRecord&)>& edit) {
    if (m_profile->editProfile(profile, edit)) {
        qCInfo(lcSession).noquote() << "the mouse holds another profile; the edit went into" << profile.name
                                    << "alone";
        return EditLanding::ProfileOnly;
    }
    qCWarning(lcSession).noquote() << "the profile" << profile.name << "has gone; the edit is kept nowhere";
    return EditLanding::ProfileGone;
}

QCoro::Task<std::optional<DeviceLock>> DeviceSession::lockDevice(QPointer<MouseProtocol> mouse) const {
    const std::optional<HidDeviceEntry> entry =
        mouse ? m_registry.entry(mouse->api().address()) : std::nullopt;
    if (!entry || !entry->device)
        co_return std::nullopt;
    const QString path = DeviceLock::pathFor(entry->device->sharedIdentity(), RuntimeFolder::path());
    std::optional<DeviceLock> lock = co_await DeviceLock::acquire(path);
    co_return lock;
}

void DeviceSession::showProfile(const ProfileRecord& record) {
    setMouseConfigInfo(record.defaultConfig);
    setMouseKeys(record.mouseKeys);
    setDpiSyncData(true);
}

void DeviceSession::followActiveProfile() {
    if (!m_deviceStatus || m_loadingProfiles > 0 || m_currentProfile.isNull())
        return;
    const QList<ProfileRecord>& profiles = m_profile->profiles();
    const auto active = std::find_if(profiles.begin(), profiles.end(),
                                     [](const ProfileRecord& record) { return record.active; });
    if (active == profiles.end() || active->id == m_currentProfile.id)
        return;
    setCurrentProfile(RecordIdentity::refOf(*active));
    showProfile(*active);
}

QCoro::Task<bool> DeviceSession::loadProfile(RecordRef profile) {
    const QPointer<DeviceSession> self(this);
    const std::optional<ProfileRecord> chosen = m_profile->find(profile);
    if (!chosen)
        co_return false;
    const RecordRef previous = m_currentProfile;
    const std::optional<MouseConfig> previousConfig = m_mouseConfigInfo;
    const QList<MouseKey> previousKeys = m_mouseKeys;
    setCurrentProfile(profile);
    showProfile(*chosen);
    const QPointer<MouseProtocol> mouse = m_connectedMouse;
    ++m_loadingProfiles;
    // A profile replaces both blocks whole, so nothing is read first; the lock keeps another program's
    // change from landing between the two writes and the mark.
    const std::optional<DeviceLock> lock = co_await lockDevice(mouse);
    if (!self)
        co_return false;
    // The profile as stored now: an edit that waited for the lock, or another program, may have changed it.
    m_profile->catchUp();
    const std::optional<ProfileRecord> record = m_profile->find(profile);
    bool loaded = false;
    if (lock && mouse && record) {
        if (*record != *chosen && m_currentProfile == profile)
            showProfile(*record);
        m_profile->setLoadInterrupted(true);
        const bool keysTaken = co_await mouse->setMouseKeys(record->mouseKeys);
        const bool configTaken =
            keysTaken && mouse && co_await mouse->setMouseConfigData(record->defaultConfig);
        if (!self)
            co_return false;
        loaded = keysTaken && configTaken && m_profile->activeProfile(profile);
        if (loaded)
            m_profile->setLoadInterrupted(false);
    }
    --m_loadingProfiles;
    // A reload of the profile in use (after an interrupted load) has nothing else to go back to.
    if (!loaded && m_currentProfile == profile && previous != profile) {
        setCurrentProfile(previous);
        if (previousConfig)
            setMouseConfigInfo(*previousConfig);
        setMouseKeys(previousKeys);
        setDpiSyncData(true);
    }
    co_return loaded;
}

QList<MouseKey> DeviceSession::factoryKeys() const {
    const auto description = ModelDescriptionLoader::load(ModelTable::findModel(m_deviceId));
    if (const auto* model = std::get_if<ModelDescription>(&description))
        return model->defaultProfile.mouseKeys;
    qCWarning(lcSession).noquote() << "no factory buttons for" << m_deviceId
                                   << std::get<QString>(description);
    return {};
}

QCoro::Task<MacroUploadResult> DeviceSession::saveMacros(MacroStore::Change change) {
    const QPointer<DeviceSession> self(this);
    const QList<MacroRecord> before = m_macro->macroList();
    if (const auto image = MacroMemoryImage::build(change(before));
        const auto* error = std::get_if<MacroMemoryError>(&image))
        co_return MacroUploadResult{*error, {}};
    if (!m_macro->setMacroList(change))
        co_return MacroUploadResult{
            std::nullopt, QStringLiteral("the list would pass %1 macros").arg(MacroStore::MaxMacros)};
    const QPointer<MouseProtocol> mouse = m_connectedMouse;
    if (!mouse)
        co_return MacroUploadResult{};
    const MacroUploadResult uploaded = co_await uploadStoredMacros(mouse);
    if (!self || !uploaded.ok())
        co_return uploaded;
    const QList<MacroRecord> macros = m_macro->macroList();
    const QList<MouseKey> keys = MacroStore::keysWithMacroTypes(m_mouseKeys, macros, int(before.size()));
    if (keys == m_mouseKeys)
        co_return uploaded;
    const EditLanding landing = co_await writeKeys(keys);
    if (!isKept(landing))
        co_return MacroUploadResult{std::nullopt, QStringLiteral("the mouse did not take the buttons")};
    co_return uploaded;
}

QCoro::Task<MacroUploadResult> DeviceSession::deleteMacro(RecordRef macro) {
    const QPointer<DeviceSession> self(this);
    const std::optional<int> deleted = m_macro->deleteMacro(macro);
    if (!deleted)
        co_return MacroUploadResult{std::nullopt, QStringLiteral("the macro %1 has gone").arg(macro.name)};
    const int index = *deleted;
    // A button that called the deleted macro gets its factory function back, named in today's language
    // as the key assignment screen names what it assigns.
    QList<MouseKey> factory = factoryKeys();
    for (MouseKey& key : factory)
        key.keyName = m_translate(key.keyName);
    const QList<MouseKey> before = m_mouseKeys;
    const QList<MouseKey> keys = MacroStore::keysAfterDeletion(before, index, factory);
    setMouseKeys(keys);
    m_profile->followMacroDeletion(index, factory);
    const QPointer<MouseProtocol> mouse = m_connectedMouse;
    if (!mouse)
        co_return MacroUploadResult{};
    const RecordRef profile = m_currentProfile;
    const BlockWrite<QList<MouseKey>> written =
        co_await writeMergedKeys(mouse, profile, before, keys, KeysFrame::Block);
    if (!self || !mouse)
        co_return MacroUploadResult{std::nullopt, QStringLiteral("the mouse has gone")};
    if (written.landing == EditLanding::MouseAndProfile && m_mouseKeys == keys) {
        setMouseKeys(written.block);
        m_profile->updateMouseKeys(profile, written.block);
    }
    const MacroUploadResult uploaded = co_await uploadStoredMacros(mouse);
    co_return uploaded;
}

QCoro::Task<MacroUploadResult> DeviceSession::uploadStoredMacros(QPointer<MouseProtocol> mouse) {
    const QPointer<DeviceSession> self(this);
    const std::optional<DeviceLock> lock = co_await lockDevice(mouse);
    if (!self || !mouse)
        co_return MacroUploadResult{std::nullopt, QStringLiteral("the mouse has gone")};
    if (!lock)
        co_return MacroUploadResult{std::nullopt, QStringLiteral("another program kept the mouse busy")};
    // Another program may have stored and uploaded a newer list while this one waited for the lock; the
    // mouse must end with the list as stored now, not with this program's older copy.
    m_macro->catchUp();
    const QList<MacroRecord> macros = m_macro->macroList();
    const MacroUploadResult uploaded = co_await mouse->setMacro(macros);
    co_return uploaded;
}
