#include "cli/deviceenvironment.h"

#include "cli/sessionrecorder.h"
#include "hid/hidregistry.h"
#include "hid/linux/hidrawaccess.h"
#include "hid/linux/udevhidrawenumerator.h"
#include "hid/monotonicclock.h"
#include "i18n/languageselection.h"
#include "session/device/devicesession.h"
#include "session/settingsstore.h"
#include "sim/simulatedhidaccess.h"

#include <QCoro/QCoroTask>
#include <QPointer>

namespace {

const QString English = QStringLiteral("en_US");

} // namespace

std::unique_ptr<HidAccess> DeviceEnvironment::platformAccess(bool simulate, const SimulatedFaults& faults) {
    if (!simulate)
        return std::make_unique<HidrawAccess>(std::make_unique<UdevHidrawEnumerator>(),
                                              MonotonicClock::system(), nullptr);
    auto access =
        std::make_unique<SimulatedHidAccess>(MonotonicClock::system(), SimulatedHidAccess::Grants::All);
    for (const auto connection : {VirtualMouse::Connection::Cable, VirtualMouse::Connection::Receiver}) {
        SimulatedHidDevice* device = access->plug(connection);
        device->setSilent(faults.silent);
        device->setLatency(faults.latency);
        if (faults.foreign)
            device->setForeignReport(VirtualMouse::matchNotification());
        if (faults.unplugAfter)
            access->unplugAfterWrites(device, *faults.unplugAfter);
    }
    return access;
}

std::unique_ptr<SimulatedHidAccess> DeviceEnvironment::replayAccess(RecordedMouse mouse) {
    auto access =
        std::make_unique<SimulatedHidAccess>(MonotonicClock::system(), SimulatedHidAccess::Grants::All);
    access->plug(std::move(mouse));
    return access;
}

DeviceEnvironment::DeviceEnvironment(Options options, QObject* parent) : QObject(parent) {
    const QString settingsFile = options.settingsFile;
    m_settings = std::make_unique<SettingsStore>(settingsFile.isEmpty() ? SettingsStore::defaultLocation()
                                                                        : settingsFile);
    const QString languageKey = QStringLiteral("language");
    // Read only: choosing the language is the configurator's business.
    m_language = std::make_unique<LanguageSelection>(
        LanguageSelection::Persistence{[this, languageKey] { return m_settings->get(languageKey); }, {}});
    m_language->catalogue(English);

    m_access = std::move(options.access);
    m_registry = std::make_unique<HidRegistry>(*m_access, MonotonicClock::system(), options.replyBound);
    if (options.trace)
        m_trace = new FrameTrace(options.trace, this);
    m_recorder = options.recorder;
    m_session = std::make_unique<DeviceSession>(*m_registry, *m_settings, translate());
    m_machine = std::move(options.machine);
}

DeviceEnvironment::~DeviceEnvironment() {
    // The session's connection goes before the bus it talks through.
    m_session.reset();
}

Translate DeviceEnvironment::translate() const {
    const LanguageSelection* language = m_language.get();
    return [language](const QString& key) { return language->t(key); };
}

Translate DeviceEnvironment::english() const {
    const TextCatalogue* catalogue = m_language->catalogue(English);
    return [catalogue](const QString& key) { return catalogue ? catalogue->text(key).value_or(key) : key; };
}

void DeviceEnvironment::watch(HidDevice* device) {
    if (m_trace)
        m_trace->attach(device);
    if (m_recorder)
        m_recorder->attach(device);
}

QCoro::Task<void> DeviceEnvironment::start() {
    if (!m_trace && !m_recorder)
        co_return;
    const QPointer<DeviceEnvironment> self(this);
    connect(m_access.get(), &HidAccess::deviceConnected, this, &DeviceEnvironment::watch);
    const std::optional<HidAccess::DeviceList> devices = co_await m_access->getDevices();
    if (!self || !devices)
        co_return;
    for (HidDevice* device : *devices)
        self->watch(device);
}
