#include "ui/detail/dpi/dpitabviewmodel.h"

#include "session/device/devicesession.h"
#include "session/device/devicestate.h"
#include "session/device/modellayout.h"
#include "session/device/shownrecords.h"
#include "ui/controls/slidersteps.h"
#include "ui/detail/configwriter.h"
#include "ui/detail/dpi/dpilevelmodel.h"
#include "ui/shell/toastmodel.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDpiTab, "krv.ui.dpi")

namespace {

const QColor NoLevelColor{0x00, 0x66, 0xff};

} // namespace

DpiTabViewModel::DpiTabViewModel(DeviceSession& session, ToastModel* toasts, DpiNoticeTiming timing,
                                 KeyRunTiming keys, QObject* parent)
    : QObject(parent), m_session(session), m_toasts(toasts), m_timing(timing),
      m_levels(new DpiLevelModel(this)),
      m_writer(new ConfigWriter(session, toasts, QStringLiteral("dpiSetting"), this)),
      m_filter(timing.throttle.count()), m_keyRun(keys) {
    const ShownRecords* shown = &m_session.shown();
    connect(&m_session.layout(), &ModelLayout::changed, this, &DpiTabViewModel::takeModelLevels);
    // The tab edits a copy of the record: it takes the record again whenever it is replaced whole or
    // another profile is shown, not at its own edits.
    connect(shown, &ShownRecords::configReplaced, this, &DpiTabViewModel::adoptRecord);
    connect(shown, &ShownRecords::profileChanged, this, &DpiTabViewModel::adoptRecord);
    connect(&m_session.state(), &DeviceState::reportedLevelChanged, this, &DpiTabViewModel::followMouse);
    connect(&m_session.state(), &DeviceState::levelChangedOnMouse, this, &DpiTabViewModel::noticeMouseChange);

    takeModelLevels();
    followMouse();
    adoptRecord();
}

DpiTabViewModel::~DpiTabViewModel() = default;

QColor DpiTabViewModel::selectedColor() const {
    if (m_state.selected < 0 || m_state.selected >= m_state.shownCount())
        return NoLevelColor;
    const QColor color = QColor::fromString(m_state.levels.at(m_state.selected).dpiColor);
    return color.isValid() ? color : NoLevelColor;
}

void DpiTabViewModel::chooseLevel(int index) {
    const auto change = ::chooseLevel(m_state, index, m_session.shown().config());
    if (const auto* accepted = std::get_if<DpiTabChange>(&change))
        apply(*accepted);
}

void DpiTabViewModel::dragSlider(int position) {
    setState(::dragSlider(m_state, position));
}

void DpiTabViewModel::commitSlider(int position) {
    m_keyRun.cancel();
    apply(commitDpiValue(m_state, position, m_session.shown().config()));
}

bool DpiTabViewModel::pressSliderKey(int key) {
    const SliderSteps steps{SliderStep, SliderPage, minimum(), maximum()};
    const std::optional<int> moved = steps.moved(m_state.sliderValue, key);
    if (!moved)
        return false;
    dragSlider(*moved);
    m_keyRun.press([this] { commitSlider(m_state.sliderValue); });
    return true;
}

void DpiTabViewModel::settleSlider() {
    m_keyRun.finish();
}

void DpiTabViewModel::commitText(const QString& text) {
    m_keyRun.cancel();
    apply(commitDpiValue(m_state, dpiFromText(text), m_session.shown().config()));
}

void DpiTabViewModel::restoreDefaults() {
    m_keyRun.cancel();
    apply(restoreDefaultLevels(m_state, m_session.layout().dpiLevels(), m_session.layout().dpiRange(),
                               m_session.shown().config()));
}

void DpiTabViewModel::takeModelLevels() {
    setState(::takeModelLevels(m_state, m_session.layout().dpiLevels(), m_session.layout().dpiRange()));
}

void DpiTabViewModel::adoptRecord() {
    const std::optional<MouseConfig>& config = m_session.shown().config();
    if (!config)
        return;
    // What the keys moved belonged to the record shown before; like a drag not let go, it is dropped.
    m_keyRun.cancel();
    setState(adoptConfig(m_state, *config));
}

void DpiTabViewModel::followMouse() {
    setState(followMouseLevel(m_state, m_session.state().reportedDpiLevel()));
}

void DpiTabViewModel::noticeMouseChange(int level, int rateCode) {
    const auto notice = m_filter.take(m_timing.clock->nowMs(), level, rateCode, m_session.shown().config());
    if (!notice || !m_toasts)
        return;
    ToastDescription toast;
    toast.title = QStringLiteral("dpi_updated");
    toast.description = QStringLiteral("dpi_and_reportrate");
    toast.values = {{QStringLiteral("valueLevel"), QString::number(notice->valueLevel) + u'\n'},
                    {QStringLiteral("value"), QString::number(notice->dpi) + u'\n'},
                    {QStringLiteral("rate"), notice->rate}};
    toast.status = ToastDescription::Status::Success;
    toast.duration = ToastDescription::Duration::Long;
    toast.placement = ToastDescription::Placement::BottomRight;
    toast.closable = true;
    toast.scheme = ToastDescription::Scheme::Blue;
    toast.delay = m_timing.delay;
    m_toasts->show(toast);
}

void DpiTabViewModel::apply(const DpiTabChange& change) {
    setState(change.state);
    if (!change.warning.isEmpty())
        qCWarning(lcDpiTab).noquote() << change.warning;
    if (change.commit)
        m_writer->write(*change.commit);
}

void DpiTabViewModel::setState(const DpiTabState& state) {
    if (state == m_state)
        return;
    m_state = state;
    m_levels->setLevels(m_state.levels.first(m_state.shownCount()), m_state.selected);
    emit stateChanged();
}
