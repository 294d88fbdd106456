#include "ui/dpitabviewmodel.h"

#include "hid/monotonicclock.h"
#include "session/devicesession.h"
#include "ui/configwriter.h"
#include "ui/dpilevelmodel.h"
#include "ui/toastmodel.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDpiTab, "krv.ui.dpi")

namespace {

const QColor NoLevelColor{0x00, 0x66, 0xff};

} // namespace

DpiTabViewModel::DpiTabViewModel(DeviceSession& session, ToastModel* toasts, DpiNoticeTiming timing,
                                 QObject* parent)
    : QObject(parent), m_session(session), m_toasts(toasts), m_timing(timing),
      m_levels(new DpiLevelModel(this)),
      m_writer(new ConfigWriter(session, toasts, QStringLiteral("dpiSetting"), this)),
      m_filter(timing.throttle.count()) {
    connect(&m_session, &DeviceSession::mouseDPIInfoChanged, this, &DpiTabViewModel::takeModelLevels);
    connect(&m_session, &DeviceSession::mouseDPIGroupsChanged, this, &DpiTabViewModel::takeModelLevels);
    connect(&m_session, &DeviceSession::dpiSyncDataChanged, this, &DpiTabViewModel::adoptWhenAsked);
    connect(&m_session, &DeviceSession::mouseConfigInfoChanged, this, &DpiTabViewModel::adoptWhenAsked);
    connect(&m_session, &DeviceSession::mouseDpiChanged, this, &DpiTabViewModel::followMouse);
    connect(&m_session, &DeviceSession::currentProfileChanged, this,
            [this] { m_session.setDpiSyncData(true); });
    connect(&m_session, &DeviceSession::connectedMouseChanged, this, &DpiTabViewModel::installNotice);
    connect(&m_session, &DeviceSession::mouseConfigInfoChanged, this, &DpiTabViewModel::installNotice);

    takeModelLevels();
    followMouse();
    m_session.setDpiSyncData(true);
    adoptWhenAsked();
    installNotice();
}

DpiTabViewModel::~DpiTabViewModel() {
    if (m_noticedMouse)
        m_noticedMouse->setOnChangeDpiAndReportRate({});
}

QColor DpiTabViewModel::selectedColor() const {
    if (m_state.selected < 0 || m_state.selected >= m_state.shownCount())
        return NoLevelColor;
    const QColor color = QColor::fromString(m_state.levels.at(m_state.selected).dpiColor);
    return color.isValid() ? color : NoLevelColor;
}

void DpiTabViewModel::chooseLevel(int index) {
    const auto change = ::chooseLevel(m_state, index, m_session.mouseConfigInfo());
    if (const auto* accepted = std::get_if<DpiTabChange>(&change))
        apply(*accepted);
}

void DpiTabViewModel::dragSlider(int position) {
    setState(::dragSlider(m_state, position));
}

void DpiTabViewModel::commitSlider(int position) {
    apply(commitDpiValue(m_state, position, m_session.mouseConfigInfo()));
}

void DpiTabViewModel::commitText(const QString& text) {
    apply(commitDpiValue(m_state, dpiFromText(text), m_session.mouseConfigInfo()));
}

void DpiTabViewModel::restoreDefaults() {
    apply(restoreDefaultLevels(m_state, m_session.mouseDPIGroups(), m_session.mouseDPIInfo(),
                               m_session.mouseConfigInfo()));
}

void DpiTabViewModel::takeModelLevels() {
    setState(::takeModelLevels(m_state, m_session.mouseDPIGroups(), m_session.mouseDPIInfo()));
}

void DpiTabViewModel::adoptWhenAsked() {
    if (!m_session.dpiSyncData() || !m_session.mouseConfigInfo())
        return;
    setState(adoptConfig(m_state, *m_session.mouseConfigInfo()));
    m_session.setDpiSyncData(false);
}

void DpiTabViewModel::followMouse() {
    setState(followMouseLevel(m_state, m_session.mouseDpi()));
}

void DpiTabViewModel::installNotice() {
    MouseProtocol* mouse = m_session.connectedMouse();
    if (m_noticedMouse && m_noticedMouse != mouse)
        m_noticedMouse->setOnChangeDpiAndReportRate({});
    m_noticedMouse = mouse;
    if (mouse)
        mouse->setOnChangeDpiAndReportRate(
            [this](int level, int rateCode) { noticeMouseChange(level, rateCode); });
}

void DpiTabViewModel::noticeMouseChange(int level, int rateCode) {
    const auto notice =
        m_filter.take(MonotonicClock::system().nowMs(), level, rateCode, m_session.mouseConfigInfo());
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
