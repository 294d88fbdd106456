#include "ui/macro/macroeditorviewmodel.h"

#include "keys/scancodemap.h"
#include "protocol/macromemoryimage.h"
#include "session/device/devicesession.h"
#include "session/rules/macroactionedit.h"
#include "session/rules/macrotypes.h"
#include "ui/shell/toastmodel.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <chrono>

MacroEditorViewModel::MacroEditorViewModel(DeviceSession& session, ToastModel* toasts, MacroDraft draft,
                                           RecordingTiming timing, QObject* parent)
    : QObject(parent), m_session(session), m_toasts(toasts), m_draft(std::move(draft)), m_timing(timing),
      m_actions(new MacroActionListModel(this)) {
    m_actions->setActions(m_draft.record().actions);
    // The space used counts the other macros too, which another program may change meanwhile.
    connect(m_session.macro(), &MacroStore::macroListChanged, this, &MacroEditorViewModel::draftChanged);
}

MacroEditorViewModel::~MacroEditorViewModel() = default;

QString MacroEditorViewModel::step() const {
    switch (m_draft.step()) {
    case MacroDraft::Step::Name:
        return QStringLiteral("name");
    case MacroDraft::Step::Type:
        return QStringLiteral("type");
    case MacroDraft::Step::Editor:
        break;
    }
    return QStringLiteral("editor");
}

QVariantList MacroEditorViewModel::macroTypes() const {
    QVariantList types;
    for (const int type : MacroTypes::shownOrder(m_session.state().hasMacroType4()))
        types.append(QVariantMap{{QStringLiteral("value"), type},
                                 {QStringLiteral("name"), MacroTypes::textKey(type)},
                                 {QStringLiteral("description"), MacroTypes::descriptionKey(type)},
                                 {QStringLiteral("selected"), type == m_draft.record().type}});
    return types;
}

void MacroEditorViewModel::setStandardDelayOn(bool on) {
    if (recording() || on == m_standardDelay.on)
        return;
    m_standardDelay.on = on;
    emit standardDelayChanged();
}

void MacroEditorViewModel::setStandardDelayText(const QString& text) {
    if (recording() || text == m_standardDelayText)
        return;
    m_standardDelayText = text;
    m_standardDelay.value = MacroActionEdit::standardDelayFromText(text);
    emit standardDelayChanged();
}

int MacroEditorViewModel::eventsUsed() const {
    const QList<MacroRecord>& stored = m_session.macro()->macroList();
    const auto change = m_draft.change();
    return MacroMemoryImage::eventCount(change ? (*change)(stored) : stored);
}

int MacroEditorViewModel::eventCapacity() const {
    return MacroMemoryImage::EventCapacity;
}

bool MacroEditorViewModel::takeName(const QString& text) {
    if (!m_draft.takeName(text))
        return false;
    emit draftChanged();
    return true;
}

void MacroEditorViewModel::rename(const QString& text) {
    m_draft.rename(text);
    emit draftChanged();
}

void MacroEditorViewModel::chooseType(int type) {
    if (recording() || !MacroTypes::shownOrder(m_session.state().hasMacroType4()).contains(type))
        return;
    m_draft.chooseType(type);
    emit draftChanged();
}

qint64 MacroEditorViewModel::clockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int MacroEditorViewModel::buttonNumber(Qt::MouseButton button) {
    switch (button) {
    case Qt::MiddleButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::BackButton:
        return 3;
    case Qt::ForwardButton:
        return 4;
    default:
        return 0;
    }
}

void MacroEditorViewModel::startRecording() {
    if (recording())
        return;
    m_recorder.start(EventTime{clockMs()});
    m_nothingRecordedYet = true;
    emit recordingChanged();
}

void MacroEditorViewModel::timeStartBy(EventTime cause) {
    if (recording() && m_nothingRecordedYet)
        m_recorder.start(cause);
}

void MacroEditorViewModel::stopRecording() {
    if (!recording())
        return;
    m_escapeHold.reset();
    m_escapePress.clear();
    m_recorder.stop();
    emit recordingChanged();
}

bool MacroEditorViewModel::recordKey(const RecordedKey& key) {
    const auto edge = key.press ? MacroRecorder::Edge::Press : MacroRecorder::Edge::Release;
    const QString code = ScanCodeMap::webCodeFromNativeScanCode(key.nativeScanCode);
    const auto recorded = m_recorder.key(m_actions->actions(), edge, code, key.key == Qt::Key_Shift,
                                         key.autoRepeat, key.time, m_standardDelay);
    if (!recorded)
        return false;
    m_nothingRecordedYet = false;
    setActions(*recorded);
    if (key.key == Qt::Key_Escape || code == u"Escape") {
        // Timed by the clock, not by the key's repeats, which some keyboards and desktops turn off.
        m_escapeHold.reset();
        m_escapePress.clear();
        if (key.press) {
            m_escapePress = recorded->last().id;
            m_escapeHold = m_timing.scheduler->callAfter(m_timing.escapeHold, [this] { leaveByEscape(); });
        }
    }
    return true;
}

void MacroEditorViewModel::leaveByEscape() {
    const std::unique_ptr<Scheduler::Call> due = std::move(m_escapeHold);
    setActions(MacroRecorder::withdraw(m_actions->actions(), m_escapePress));
    stopRecording();
}

bool MacroEditorViewModel::recordMouseButton(bool press, int button, bool onControl, EventTime time) {
    const auto edge = press ? MacroRecorder::Edge::Press : MacroRecorder::Edge::Release;
    const auto recorded =
        m_recorder.mouseButton(m_actions->actions(), edge, button, onControl, time, m_standardDelay);
    if (!recorded)
        return false;
    m_nothingRecordedYet = false;
    setActions(*recorded);
    return true;
}

void MacroEditorViewModel::insert(int index, Side side, NewAction kind) {
    const auto where = side == Before ? MacroActionEdit::Side::Before : MacroActionEdit::Side::After;
    const auto what = kind == MouseButton ? MacroActionEdit::NewAction::MouseButton
                      : kind == Key       ? MacroActionEdit::NewAction::Key
                                          : MacroActionEdit::NewAction::Delay;
    setActions(MacroActionEdit::insert(m_actions->actions(), index, where, what));
}

void MacroEditorViewModel::remove(int index) {
    setActions(MacroActionEdit::remove(m_actions->actions(), index));
}

void MacroEditorViewModel::move(int from, int to) {
    setActions(MacroActionEdit::move(m_actions->actions(), from, to));
}

void MacroEditorViewModel::toggleEdge(int index) {
    setActions(MacroActionEdit::toggleEdge(m_actions->actions(), index));
}

void MacroEditorViewModel::captureKey(int index, quint32 nativeScanCode) {
    setActions(MacroActionEdit::setCode(m_actions->actions(), index,
                                        ScanCodeMap::webCodeFromNativeScanCode(nativeScanCode)));
}

void MacroEditorViewModel::captureMouseButton(int index, int qtButton) {
    setActions(MacroActionEdit::setCode(m_actions->actions(), index,
                                        QString::number(buttonNumber(Qt::MouseButton(qtButton)))));
}

void MacroEditorViewModel::setDelay(int index, const QString& text) {
    setActions(MacroActionEdit::setDelay(m_actions->actions(), index, text));
}

void MacroEditorViewModel::reset() {
    setActions({});
    tell(QStringLiteral("haveReset"), false);
}

void MacroEditorViewModel::setActions(const QList<MacroAction>& actions) {
    if (actions == m_actions->actions())
        return;
    m_draft.setActions(actions);
    m_actions->setActions(actions);
    emit draftChanged();
}

void MacroEditorViewModel::save() {
    if (m_saving || recording())
        return;
    store();
}

QCoro::Task<void> MacroEditorViewModel::store() {
    const QPointer<MacroEditorViewModel> self(this);
    const auto change = m_draft.change();
    if (!change) {
        tell(m_draft.step() == MacroDraft::Step::Name ? QStringLiteral("saveFail")
                                                      : QStringLiteral("macroTypeMissing"),
             true);
        emit saveFinished(false);
        co_return;
    }
    m_session.macro()->catchUp();
    if (m_draft.isGoneFrom(m_session.macro()->macroList())) {
        tell(QStringLiteral("macroGone"), true);
        emit saveFinished(false);
        co_return;
    }
    m_saving = true;
    const Outcome failure = co_await m_session.macroSync().saveMacros(*change);
    if (!self)
        co_return;
    m_saving = false;
    if (failure && m_toasts)
        m_toasts->show(ToastDescription::failed(*failure, QStringLiteral("recordMacro")));
    // An invalid list was not stored: the editor stays open on it.
    if (failure && failure->kind == Failure::Kind::Invalid) {
        emit saveFinished(false);
        co_return;
    }
    m_draft.markSaved();
    emit draftChanged();
    if (!failure)
        tell(QStringLiteral("saveSuccess"), false);
    emit saveFinished(true);
}

void MacroEditorViewModel::tell(const QString& key, bool failed) {
    if (!m_toasts)
        return;
    m_toasts->show(ToastDescription{.title = key,
                                    .status = failed ? ToastDescription::Status::Error
                                                     : ToastDescription::Status::Success,
                                    .placement = ToastDescription::Placement::Top,
                                    .closable = true,
                                    .checkMark = !failed});
}
