#include "ui/detail/performance/performancetabviewmodel.h"

#include "session/device/devicesession.h"
#include "session/device/devicestate.h"
#include "session/device/shownrecords.h"
#include "ui/controls/slidersteps.h"
#include "ui/detail/configwriter.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPerformanceTab, "krv.ui.performance")

PerformanceTabViewModel::PerformanceTabViewModel(DeviceSession& session, ToastModel* toasts,
                                                 KeyRunTiming keys, QObject* parent)
    : QObject(parent), m_session(session),
      m_writer(new ConfigWriter(session, toasts, QStringLiteral("performanceSetting"), this)),
      m_keyRun(keys) {
    connect(&m_session.shown(), &ShownRecords::configChanged, this, &PerformanceTabViewModel::adoptConfig);
    connect(&m_session.state(), &DeviceState::reportedLevelChanged, this,
            &PerformanceTabViewModel::adoptReportedRate);
    connect(&m_session.state(), &DeviceState::identityChanged, this,
            &PerformanceTabViewModel::reportRateChanged);
    adoptConfig();
    adoptReportedRate();
}

QList<int> PerformanceTabViewModel::offeredRates() const {
    return PerformanceSettings::offeredReportRates(m_session.state().connection());
}

int PerformanceTabViewModel::reportRate() const {
    return PerformanceSettings::shownReportRate(m_rate, m_session.state().connection());
}

int PerformanceTabViewModel::hertz(int code) {
    return MouseConfig::reportRateHz(code).value_or(0);
}

void PerformanceTabViewModel::adoptConfig() {
    const std::optional<MouseConfig>& config = m_session.shown().config();
    if (!config)
        return;
    qCDebug(lcPerformanceTab) << "updateMouseConfig" << config->toJson();
    m_sleep.adopt(config->sleep_light);
    emit sleepChanged();
    setRate(config->report_rate);
    setScrollDirection(config->scroll_flag);
    setWakeUp(config->wakeup_flag);
}

void PerformanceTabViewModel::adoptReportedRate() {
    setRate(m_session.state().reportedPollingRate());
}

void PerformanceTabViewModel::dragSleep(int minutes) {
    m_sleep.drag(minutes);
    emit sleepChanged();
}

void PerformanceTabViewModel::releaseSleep(int minutes) {
    m_keyRun.cancel();
    const int written = m_sleep.release(minutes);
    emit sleepChanged();
    write([written](MouseConfig config) { return PerformanceSettings::withSleepTime(config, written); });
}

bool PerformanceTabViewModel::pressSleepKey(int key) {
    const SliderSteps steps{1, SleepPage, 0, maxSleepMinutes()};
    const std::optional<int> moved = steps.moved(std::min(m_sleep.value(), maxSleepMinutes()), key);
    if (!moved)
        return false;
    dragSleep(*moved);
    m_keyRun.press([this] { releaseSleep(m_sleep.value()); });
    return true;
}

void PerformanceTabViewModel::settleSleep() {
    m_keyRun.finish();
}

void PerformanceTabViewModel::toggleNeverSleep() {
    m_keyRun.cancel();
    const int written = m_sleep.toggleNeverSleep();
    emit sleepChanged();
    write([written](MouseConfig config) { return PerformanceSettings::withSleepTime(config, written); });
}

void PerformanceTabViewModel::chooseScrollDirection(int direction) {
    setScrollDirection(direction);
    write([direction](MouseConfig config) {
        return PerformanceSettings::withScrollDirection(config, direction);
    });
}

void PerformanceTabViewModel::chooseWakeUp(int method) {
    setWakeUp(method);
    write([method](MouseConfig config) {
        const ConfigEdit edited = PerformanceSettings::withWakeUp(config, method);
        if (const auto* written = std::get_if<MouseConfig>(&edited))
            qCDebug(lcPerformanceTab) << "updatedConfig" << written->toJson();
        return edited;
    });
}

void PerformanceTabViewModel::chooseReportRate(int code) {
    const ConnectionKind connection = m_session.state().connection();
    if (!offeredRates().contains(code))
        return;
    setRate(code);
    write([code, connection](MouseConfig config) {
        return PerformanceSettings::withReportRate(config, code, connection);
    });
}

void PerformanceTabViewModel::write(const std::function<ConfigEdit(MouseConfig)>& edit) {
    if (!m_session.connection().mouse() || !m_session.shown().config())
        return;
    const ConfigEdit edited = edit(*m_session.shown().config());
    if (const auto* config = std::get_if<MouseConfig>(&edited))
        m_writer->write(*config);
}

void PerformanceTabViewModel::setScrollDirection(int direction) {
    if (m_scrollDirection == direction)
        return;
    m_scrollDirection = direction;
    emit scrollDirectionChanged();
}

void PerformanceTabViewModel::setWakeUp(int method) {
    if (m_wakeUp == method)
        return;
    m_wakeUp = method;
    emit wakeUpChanged();
}

void PerformanceTabViewModel::setRate(int code) {
    if (m_rate == code)
        return;
    m_rate = code;
    emit reportRateChanged();
}
