/*
 * Puts a session and a virtual mouse through random operations chosen by weight, with every choice
 * drawn from one seeded generator. step() runs one operation, which describes itself in
 * m_operation, then waits for the exchanges to end and compares the mouse and the current profile
 * with the session; checkAll() compares the settings file as well. An empty optional means success
 * throughout, and a text says what broke. start() must succeed before the first step, since the
 * operations use m_device and an open session.
 */
#include "soakrun.h"

#include "exchangewatch.h"
#include "heldconfiguration.h"
#include "keys/shippedkeydata.h"
#include "macrofill.h"
#include "protocol/macromemoryimage.h"
#include "session/device/devicesession.h"
#include "session/macrostore.h"
#include "session/profileactions.h"
#include "session/profilestore.h"
#include "session/rules/assignbutton.h"
#include "session/rules/buttonassignment.h"
#include "soakcommandline.h"
#include "soakinvariants.h"
#include "ui/detail/configwriter.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Buttons are drawn from 1 to ProgrammableButtons - 1, so 1 to 4; no operation here assigns or
// singly resets index 0.
constexpr int ProgrammableButtons = 5;
// The macro types every firmware plays.
constexpr int MacroTypes = 4;
// A macro of this many key events; the memory holds about 490, so long lists are refused now and then.
constexpr int MaxMacroEvents = 60;
// The waits end as soon as their condition holds, so the full bound is spent only when a step is
// about to fail.
constexpr int NotificationBoundMs = 2000;

template <typename T> QList<T> appended(QList<T> list, const T& item) {
    list.append(item);
    return list;
}

} // namespace

// The session is made from the rig and the writer from the session, so the class must declare
// these members in that order.
SoakRun::SoakRun(quint32 seed)
    : m_session(m_rig.newSession()),
      m_writer(new ConfigWriter(*m_session, nullptr, QStringLiteral("performanceSetting"), m_session.get())),
      m_random(seed) {
    // As the detail screen follows the bus: a removal forgets the mouse, an arrival connects again.
    m_onConnect = HidHotplugMonitor::makeListener(
        [this](HidDevice*) { m_connecting = m_session->connectMouse({HidRegistry::CommandInterface}); });
    // Both listeners capture this object, so they must be taken off the monitor before it goes.
    m_onRemove = HidHotplugMonitor::makeListener([this](HidDevice*) { m_session->disconnectMouse(); });
    m_rig.monitor.startMonitoring();
    m_rig.monitor.on(HidHotplugMonitor::Event::Connect, m_onConnect);
    m_rig.monitor.on(HidHotplugMonitor::Event::Remove, m_onRemove);
}

// The listeners go first, so that no arrival or removal reaches a session that is already gone.
// The session is dropped while the rig it came from still stands, and the last settle lets the
// remaining exchanges run out.
SoakRun::~SoakRun() {
    m_rig.monitor.off(HidHotplugMonitor::Event::Connect, m_onConnect);
    m_rig.monitor.off(HidHotplugMonitor::Event::Remove, m_onRemove);
    m_session.reset();
    m_rig.settle();
}

// Both ends are included and low must not exceed high, so a caller that picks an index from a list
// has to know that the list is not empty.
int SoakRun::pick(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(m_random);
}

// chance(30) holds for the draws 1 to 30 out of 100; 0 would never hold and 100 always would.
bool SoakRun::chance(int percent) {
    return pick(1, 100) <= percent;
}

QString SoakRun::t(const QString& key) const {
    return m_rig.language.t(key);
}

// One counter serves all the prefixes, so a name is not handed out twice in a run: P7 is followed
// by R8 or M8, not by R7.
QString SoakRun::nextName(const QString& prefix) {
    return prefix + QString::number(++m_names);
}

std::optional<QString> SoakRun::start() {
    m_device = m_rig.access.plug(VirtualMouse::Connection::Cable);
    return connectAgain();
}

// Waits for the connect that an arrival has already begun, or begins one when there is none, so it
// serves the first connect, a replug and a reconnect with the mouse still plugged in.
std::optional<QString> SoakRun::connectAgain() {
    if (!m_connecting)
        m_connecting = m_session->connectMouse({HidRegistry::CommandInterface});
    const bool connected = QCoro::waitFor(std::move(*m_connecting));
    // The task has been moved from and awaited; clearing it lets the next call, or replug's test
    // for a new arrival, see that no connect is pending.
    m_connecting.reset();
    // A connect without both first reads counts as failed, because the later checks compare the
    // configuration and the buttons with what was read.
    if (!connected || !m_session->state().initialReads().configuration ||
        !m_session->state().initialReads().buttons)
        return QStringLiteral("the session did not connect to the mouse");
    return settle();
}

std::optional<QString> SoakRun::settle() {
    if (!m_rig.settle())
        return QStringLiteral("the exchanges with the mouse did not end");
    return std::nullopt;
}

// The connection is tested first, as the comparisons hold only for a connected mouse. Callers
// settle beforehand, or a write still under way would look like a disagreement.
std::optional<QString> SoakRun::checkConnected() {
    if (!m_session->connection().isOpen() || !m_session->connection().mouse())
        return QStringLiteral("the session lost the mouse");
    if (const Failure broken = SoakInvariants::mouseMatchesSession(*m_session, m_device->mouse()))
        return broken;
    return SoakInvariants::profileMatchesSession(*m_session);
}

std::optional<QString> SoakRun::checkAll() {
    if (const Failure broken = checkConnected())
        return broken;
    return SoakInvariants::fileMatchesSession(*m_session, m_rig.settings.folder());
}

// Runs one weighted operation and then the checks that apply after all of them, so an operation
// itself tests only what is particular to it.
std::optional<QString> SoakRun::step() {
    using Operation = std::pair<int, Failure (SoakRun::*)()>;
    // Weights: the edits a user makes most come most often.
    static const QList<Operation> operations{
        {20, &SoakRun::editConfig},     {16, &SoakRun::assignButton},  {4, &SoakRun::resetOneButton},
        {2, &SoakRun::resetAllButtons}, {1, &SoakRun::restoreFactory}, {3, &SoakRun::burst},
        {1, &SoakRun::silentWrite},     {4, &SoakRun::createProfile},  {3, &SoakRun::renameProfile},
        {6, &SoakRun::activateProfile}, {3, &SoakRun::removeProfile},  {2, &SoakRun::exportAndImport},
        {5, &SoakRun::saveMacro},       {3, &SoakRun::deleteMacro},    {5, &SoakRun::batteryReport},
        {4, &SoakRun::dpiButton},       {2, &SoakRun::linkStatus},     {1, &SoakRun::replug},
        {2, &SoakRun::commandLine},
    };
    int total = 0;
    for (const Operation& operation : operations)
        total += operation.first;
    // The weights add up to 87. A roll of 25 becomes 5 after editConfig's 20 and -11 after
    // assignButton's 16, so assignButton is chosen; rolls 1 to 20 choose editConfig.
    int roll = pick(1, total);
    const auto chosen =
        std::find_if(operations.begin(), operations.end(), [&roll](const Operation& operation) {
            // The roll is captured by reference, so what one entry subtracts carries over to the
            // next. As the roll is at most the total, some entry always brings it to zero or
            // below.
            roll -= operation.first;
            return roll <= 0;
        });
    if (const Failure failed = (this->*chosen->second)())
        return failed;
    // An operation may return while exchanges are still running; they must end before the mouse
    // and the session can be compared.
    if (const Failure unsettled = settle())
        return unsettled;
    return checkConnected();
}

// Starts from the configuration shown and changes one group of fields, so a write carries the
// user's other settings along unchanged. It only builds the value; the caller writes it.
MouseConfig SoakRun::editedConfig() {
    MouseConfig config = m_session->shown().config().value_or(MouseConfig{});
    const DpiRange range = m_session->layout().dpiRange();
    switch (pick(0, 6)) {
    case 0: {
        // The DPI tab keeps the levels in ascending order.
        QList<int> values;
        // Drawing in units of 50 keeps each value on the step: a range of 200 to 12000 gives draws
        // of 4 to 240, hence 200, 250 and so on up to 12000. Equal levels may occur.
        for (int level = 0; level < 6; ++level)
            values.append(pick(range.min / 50, range.max / 50) * 50);
        std::sort(values.begin(), values.end());
        for (int level = 0; level < 6; ++level)
            config.setDpiValue(level, values.at(level));
        break;
    }
    case 1:
        config.dpi_count = pick(1, 6);
        config.dpi_flag = config.dpi_count;
        // The index counts from 0 and must stay below the count: going from six levels to two with
        // index 5 selected moves it to 1.
        config.dpi_index = std::min(config.dpi_index, config.dpi_count - 1);
        break;
    case 2:
        config.dpi_index = pick(0, config.dpi_count - 1);
        break;
    case 3:
        config.report_rate = pick(0, 3);
        break;
    case 4:
        config.sleep_light = pick(0, 100);
        break;
    case 5:
        // Flips the flag between 0 and 1, so this case always changes something, while the cases
        // that draw a value may draw the one already set.
        config.scroll_flag = 1 - config.scroll_flag;
        break;
    default:
        config.wakeup_flag = pick(0, 1);
        config.move_light_flag = pick(0, 1);
        break;
    }
    return config;
}

std::optional<QString> SoakRun::editConfig() {
    const MouseConfig config = editedConfig();
    m_operation = QStringLiteral("write the configuration");
    if (const Outcome failure = QCoro::waitFor(m_writer->write(config)))
        return failure->detail;
    return std::nullopt;
}

// Builds the whole button list with one button changed but writes nothing. It also sets
// m_operation, which burst and silentWrite then work into their own descriptions.
QList<MouseKey> SoakRun::assignedKeys() {
    const int button = pick(1, ProgrammableButtons - 1);
    const QList<MacroRecord>& macros = m_session->macro()->macroList();
    std::optional<ButtonAssignment> assignment;
    // The empty test comes first because the index below needs at least one macro. With macros
    // stored, about one assignment in four gives the button a macro.
    if (!macros.isEmpty() && chance(25)) {
        const int macro = pick(0, int(macros.size()) - 1);
        assignment = ButtonAssignment::fromMacro(macro, macros.at(macro));
        m_operation = QStringLiteral("give button %1 macro %2").arg(button).arg(macro);
    } else {
        // The draws 0 to 2 are cast straight to a catalogue section. Each of those sections needs
        // a group, and each group an entry, for the picks below to have a valid range.
        const auto section = FunctionCatalogue::Section(pick(0, 2));
        const QList<CatalogueGroup>& groups = ShippedKeyData::get().catalogueOrEmpty().groups(section);
        const CatalogueGroup& group = groups.at(pick(0, int(groups.size()) - 1));
        const CatalogueEntry& entry = group.entries.at(pick(0, int(group.entries.size()) - 1));
        assignment =
            ButtonAssignment::fromCatalogue(section, entry, [this](const QString& key) { return t(key); });
        m_operation = QStringLiteral("give button %1 %2").arg(button).arg(entry.name);
    }
    // The leading colons call the free function that applies the rule, not the member of the same
    // name.
    const auto assigned = ::assignButton(m_session->shown().keys(), button, *assignment,
                                         [this](const QString& key) { return t(key); });
    if (const auto* keys = std::get_if<ButtonAssigned>(&assigned))
        return keys->keys;
    // A refused assignment falls back to the buttons as shown, so the caller still makes a write,
    // one that changes nothing.
    return m_session->shown().keys();
}

std::optional<QString> SoakRun::assignButton() {
    const QList<MouseKey> keys = assignedKeys();
    if (!isKept(QCoro::waitFor(m_session->writer().writeKeys(keys))))
        return QStringLiteral("the mouse did not take the buttons");
    return std::nullopt;
}

std::optional<QString> SoakRun::resetOneButton() {
    const int button = pick(1, ProgrammableButtons - 1);
    m_operation = QStringLiteral("reset button %1").arg(button);
    if (!isKept(QCoro::waitFor(m_session->factoryReset().resetSingleKey(button))))
        return QStringLiteral("the mouse did not take the button's factory function");
    return std::nullopt;
}

std::optional<QString> SoakRun::resetAllButtons() {
    m_operation = QStringLiteral("reset every button");
    if (!isKept(QCoro::waitFor(m_session->factoryReset().resetAllMouseKeys())))
        return QStringLiteral("the mouse did not take the factory buttons");
    return std::nullopt;
}

std::optional<QString> SoakRun::restoreFactory() {
    m_operation = QStringLiteral("restore the factory settings");
    if (!isKept(QCoro::waitFor(m_session->factoryReset().restoreFactorySettings())))
        return QStringLiteral("the mouse did not take the factory settings");
    return std::nullopt;
}

std::optional<QString> SoakRun::burst() {
    // Edits made faster than the mouse answers: each starts from what the session shows at that moment.
    const int count = pick(2, 4);
    // QCoro tasks start running when they are called, so the writes are under way together; the
    // tasks are kept here until each has been awaited for its outcome.
    std::vector<QCoro::Task<Outcome>> writes;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        if (chance(50)) {
            writes.push_back(m_writer->write(editedConfig()));
            names.append(QStringLiteral("configuration"));
        } else {
            writes.push_back(writeButtons(assignedKeys()));
            names.append(m_operation);
        }
    }
    // assignedKeys overwrites m_operation on each call, so the names are gathered during the loop
    // and the description of the whole burst is set only afterwards.
    m_operation = QStringLiteral("burst: ") + names.join(QStringLiteral(", "));
    for (QCoro::Task<Outcome>& write : writes) {
        if (const Outcome failure = QCoro::waitFor(std::move(write)))
            return failure->detail;
    }
    return std::nullopt;
}

// Gives a button write the same result type as a configuration write, so that burst can hold both
// in one vector. The list is taken by value because the coroutine may still need it after the
// caller's temporary is gone.
QCoro::Task<Outcome> SoakRun::writeButtons(QList<MouseKey> keys) {
    const EditLanding landing = co_await m_session->writer().writeKeys(std::move(keys));
    co_return failureOf(landing, m_session->shown().profile().name,
                        QStringLiteral("the mouse did not take the buttons"));
}

std::optional<QString> SoakRun::silentWrite() {
    // A write the mouse never answers: the session must go back to what the mouse holds.
    m_device->setSilent(true);
    bool taken = false;
    if (chance(50)) {
        m_operation = QStringLiteral("write the configuration to a silent mouse");
        // An empty outcome means the write was taken, which is the one answer that must not come
        // from a silent mouse.
        taken = !QCoro::waitFor(m_writer->write(editedConfig()));
    } else {
        const QList<MouseKey> keys = assignedKeys();
        m_operation = QStringLiteral("silent mouse: ") + m_operation;
        taken = isKept(QCoro::waitFor(m_session->writer().writeKeys(keys)));
    }
    // Settles while the mouse is still silent, so the session has to recover without its answers.
    // The result is kept rather than returned at once, so that the mouse is made to answer again
    // on either path.
    const Failure unsettled = settle();
    m_device->setSilent(false);
    if (taken)
        return QStringLiteral("a write to a silent mouse was reported as taken");
    return unsettled;
}

std::optional<QString> SoakRun::createProfile() {
    const QString name = nextName(QStringLiteral("P"));
    m_operation = QStringLiteral("create profile %1").arg(name);
    // Read before the call, since a successful create changes the size. One profile short of the
    // limit must be accepted; at the limit it must be refused.
    const bool full = m_session->profile()->profiles().size() >= ProfileStore::MaxProfiles;
    const Outcome refused = ProfileActions::create(*m_session, name);
    if (refused.has_value() != full)
        return QStringLiteral("creating a profile with room %1 was %2")
            .arg(full ? QStringLiteral("full") : QStringLiteral("left"),
                 refused ? QStringLiteral("refused") : QStringLiteral("done"));
    return std::nullopt;
}

std::optional<QString> SoakRun::renameProfile() {
    // The list must hold at least one profile, or the upper end of the range would be -1; the
    // other profile operations rely on this too.
    const int position = pick(0, int(m_session->profile()->profiles().size()) - 1);
    const QString name = nextName(QStringLiteral("R"));
    m_operation = QStringLiteral("rename profile %1 to %2").arg(position).arg(name);
    const auto refused = ProfileActions::rename(*m_session, m_session->profile()->refAt(position), name);
    // A refusal is accepted as it is; only a rename reported as done is held against the list.
    if (!refused && m_session->profile()->profiles().at(position).name != name)
        return QStringLiteral("a rename reported as done left the name unchanged");
    return std::nullopt;
}

std::optional<QString> SoakRun::activateProfile() {
    const int position = pick(0, int(m_session->profile()->profiles().size()) - 1);
    m_operation = QStringLiteral("activate profile %1").arg(position);
    if (const Outcome failure =
            QCoro::waitFor(ProfileActions::activate(*m_session, m_session->profile()->refAt(position))))
        return failure->detail;
    return std::nullopt;
}

std::optional<QString> SoakRun::removeProfile() {
    const int position = pick(0, int(m_session->profile()->profiles().size()) - 1);
    m_operation = QStringLiteral("remove profile %1").arg(position);
    const QList<ProfileRecord> before = m_session->profile()->profiles();
    const bool removed = !ProfileActions::remove(*m_session, m_session->profile()->refAt(position));
    // Equality here is the failure: done with an unchanged size, or refused with a changed one.
    // Going from 3 to 2 profiles with removed true compares true with false and passes, and so
    // does a refusal that leaves 3.
    if (removed == (before.size() == m_session->profile()->profiles().size()))
        return QStringLiteral("removing a profile was %1 but the list went from %2 to %3 profiles")
            .arg(removed ? QStringLiteral("done") : QStringLiteral("refused"))
            .arg(before.size())
            .arg(m_session->profile()->profiles().size());
    return std::nullopt;
}

// Sends a profile through a file and back, and checks the outcome three ways: against the size of
// the list, against the damage done to the file, and against the room left for another profile.
std::optional<QString> SoakRun::exportAndImport() {
    const int position = pick(0, int(m_session->profile()->profiles().size()) - 1);
    const QString path = m_rig.dir.filePath(QStringLiteral("exported.json"));
    if (const Outcome failure =
            ProfileActions::exportTo(*m_session, m_session->profile()->refAt(position), path))
        return QStringLiteral("export: ") + failure->detail;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("the exported file cannot be read");
    QByteArray bytes = file.readAll();
    // Now and then a damaged file: refused, and the list keeps what it had.
    const bool damaged = chance(30);
    // Keeps between 0 and size - 1 bytes, so a damaged file always lacks at least its last byte
    // and may be empty.
    if (damaged)
        bytes.truncate(pick(0, int(bytes.size()) - 1));
    m_operation = QStringLiteral("export profile %1 and import it%2")
                      .arg(position)
                      .arg(damaged ? QStringLiteral(" cut to %1 bytes").arg(bytes.size()) : QString());
    const QList<ProfileRecord> before = m_session->profile()->profiles();
    const bool imported = !ProfileActions::importFile(*m_session, bytes);
    // An import must add exactly one profile and a refusal none.
    if (imported != (m_session->profile()->profiles().size() == before.size() + 1))
        return QStringLiteral("an import changed the list unlike its outcome");
    if (imported && damaged)
        return QStringLiteral("a damaged file was imported");
    // A whole file may be refused only when the list was already full.
    if (!imported && !damaged && before.size() < ProfileStore::MaxProfiles)
        return QStringLiteral("an exported profile was not imported");
    return std::nullopt;
}

// The edit is a function from the old list to the new one. It is applied once here to foresee the
// outcome and then handed to the session to apply to the stored list.
std::optional<QString> SoakRun::saveMacro() {
    const QList<MacroRecord> before = m_session->macro()->macroList();
    const MacroRecord macro{nextName(QStringLiteral("M")), pick(0, MacroTypes - 1),
                            pressesOfA(pick(1, MaxMacroEvents))};
    MacroStore::Change change;
    if (before.isEmpty() || chance(50)) {
        m_operation =
            QStringLiteral("append macro %1 of %2 events").arg(macro.name).arg(macro.actions.size());
        // The macro is captured by value, as the function is called after this block has ended.
        change = [macro](QList<MacroRecord> stored) { return appended(std::move(stored), macro); };
    } else {
        const int index = pick(0, int(before.size()) - 1);
        m_operation = QStringLiteral("replace macro %1 by %2 of %3 events")
                          .arg(index)
                          .arg(macro.name)
                          .arg(macro.actions.size());
        change = [macro, index](QList<MacroRecord> stored) {
            // The index was drawn from the list as it stood before; if the list handed in is
            // shorter, it is returned unchanged instead of being written past its end.
            if (index < stored.size())
                stored[index] = macro;
            return stored;
        };
    }
    // Building the memory image from the changed list tells whether the save should succeed,
    // before the session is asked to do it.
    const bool fits = std::holds_alternative<QByteArray>(MacroMemoryImage::build(change(before)));
    const Outcome failure = QCoro::waitFor(m_session->macroSync().saveMacros(change));
    // Having a failure must be the opposite of fitting, so equal values mean that a list that fits
    // was refused or one that does not fit was saved.
    if (failure.has_value() == fits)
        return QStringLiteral("a macro list that %1 was %2: %3")
            .arg(fits ? QStringLiteral("fits") : QStringLiteral("does not fit"),
                 failure ? QStringLiteral("refused") : QStringLiteral("saved"),
                 failure ? failure->detail : QString());
    if (!fits && m_session->macro()->macroList() != before)
        return QStringLiteral("a refused macro list changed the stored one");
    return std::nullopt;
}

std::optional<QString> SoakRun::deleteMacro() {
    const int count = int(m_session->macro()->macroList().size());
    // With nothing to delete, the step saves a macro instead, so it still does some work and the
    // index below has a valid range.
    if (count == 0)
        return saveMacro();
    const int index = pick(0, count - 1);
    m_operation = QStringLiteral("delete macro %1").arg(index);
    const Outcome failure =
        QCoro::waitFor(m_session->macroSync().deleteMacro(m_session->macro()->refAt(index)));
    if (failure)
        return QStringLiteral("deleting a macro failed: ") + failure->detail;
    return std::nullopt;
}

std::optional<QString> SoakRun::batteryReport() {
    int level = pick(1, 100);
    // The level must differ from the one the session holds, or the wait below would succeed
    // without the report. 57 becomes 58 and 100 wraps round to 1, so it stays within 1 to 100.
    if (level == m_session->state().battery())
        level = level % 100 + 1;
    m_operation = QStringLiteral("battery report %1").arg(level);
    m_device->reportBattery(quint8(level), chance(50));
    if (!QTest::qWaitFor([&] { return m_session->state().battery() == level; }, NotificationBoundMs))
        return QStringLiteral("the session did not take the battery report");
    return std::nullopt;
}

std::optional<QString> SoakRun::dpiButton() {
    m_operation = QStringLiteral("press the DPI button");
    m_device->pressDpiButton();
    // The expected level is read from the mouse after the press, so the session is compared with
    // the mouse's own state and not with a level worked out here.
    const int level = heldConfiguration(m_device->mouse()).dpi_index;
    // The level shown may equal the new one already; the record is what follows the report.
    const auto followed = [&] {
        const std::optional<MouseConfig>& record = m_session->shown().config();
        return m_session->state().reportedDpiLevel() == level && record && record->dpi_index == level;
    };
    if (!QTest::qWaitFor(followed, NotificationBoundMs))
        return QStringLiteral("the session did not follow the DPI button to level %1").arg(level);
    return std::nullopt;
}

std::optional<QString> SoakRun::linkStatus() {
    const int status = pick(0, 1);
    m_operation = QStringLiteral("link status %1").arg(status);
    m_device->reportLinkStatus(quint8(status));
    // Only lets the event loop deliver the report. Nothing is expected of it here; the checks
    // after the step show whether the session still holds the mouse and agrees with it.
    QTest::qWait(0);
    return std::nullopt;
}

std::optional<QString> SoakRun::replug() {
    m_operation = QStringLiteral("unplug and plug in again");
    // What the mouse keeps on board goes with it.
    const VirtualMouse onBoard = m_device->mouse();
    m_rig.access.unplug(m_device);
    // Tested before settling, so the removal must have closed the connection by the time unplug
    // returns.
    if (m_session->connection().isOpen())
        return QStringLiteral("the session kept an unplugged mouse");
    if (const Failure unsettled = settle())
        return unsettled;
    m_device = m_rig.access.plug(VirtualMouse::Connection::Cable);
    // The connect has not reached the mouse yet: its open and frames go through the event loop.
    m_device->mouse() = onBoard;
    // Without this test connectAgain would begin a connect of its own and hide that the arrival
    // had not led to one.
    if (!m_connecting)
        return QStringLiteral("the arrival did not start a connect");
    return connectAgain();
}

// Draws one of eleven command forms with equal chance. Indexes come from the session's lists,
// which share the settings file with the command, so they name entries that exist.
QStringList SoakRun::commandLineArguments() {
    const int profiles = int(m_session->profile()->profiles().size());
    const int macros = int(m_session->macro()->macroList().size());
    static const QStringList functions{QStringLiteral("copy"), QStringLiteral("F5"), QStringLiteral("A"),
                                       QStringLiteral("dpiSwitch"), QStringLiteral("48/233/0/0")};
    const QString button = QString::number(pick(1, ProgrammableButtons - 1));
    switch (pick(0, 10)) {
    case 0:
        return {QStringLiteral("config"), QStringLiteral("set"),
                QStringLiteral("sleep_light=%1").arg(pick(0, 100)),
                QStringLiteral("scroll_flag=%1").arg(pick(0, 1))};
    case 1:
        // The draws 4 to 240 give values from 200 to 12000 in steps of 50. A single level is set
        // without regard to the others, so the levels need not ascend as they do in editedConfig.
        return {QStringLiteral("config"), QStringLiteral("set"),
                QStringLiteral("dpi%1_value=%2").arg(pick(1, 6)).arg(pick(4, 240) * 50)};
    case 2:
        return {QStringLiteral("buttons"), QStringLiteral("set"), button,
                macros > 0 && chance(30) ? QStringLiteral("macro:%1").arg(pick(0, macros - 1))
                                         : functions.at(pick(0, int(functions.size()) - 1))};
    case 3:
        return chance(50) ? QStringList{QStringLiteral("buttons"), QStringLiteral("reset")}
                          : QStringList{QStringLiteral("buttons"), QStringLiteral("reset"), button};
    case 4:
        return {QStringLiteral("profile"), QStringLiteral("activate"),
                QString::number(pick(0, profiles - 1))};
    case 5:
        return {QStringLiteral("profile"), QStringLiteral("create"), nextName(QStringLiteral("C"))};
    case 6:
        return {QStringLiteral("profile"), QStringLiteral("delete"), QString::number(pick(0, profiles - 1))};
    // An empty macro list leaves no index to delete, so the command becomes an upload.
    case 7:
        return macros > 0 ? QStringList{QStringLiteral("macro"), QStringLiteral("delete"),
                                        QString::number(pick(0, macros - 1))}
                          : QStringList{QStringLiteral("macro"), QStringLiteral("upload")};
    case 8:
        return {QStringLiteral("macro"), QStringLiteral("upload")};
    case 9:
        return {QStringLiteral("factory-reset"), QStringLiteral("--yes")};
    default:
        return {QStringLiteral("info")};
    }
}

std::optional<QString> SoakRun::commandLine() {
    const QStringList arguments = commandLineArguments();
    m_operation = QStringLiteral("command line: ") + arguments.join(QLatin1Char(' '));
    const SoakCommandLine::Outcome outcome =
        SoakCommandLine::run(m_device->mouse(), m_rig.settings.folder(), arguments);
    if (outcome.broken)
        return QStringLiteral("in the command line: ") + *outcome.broken;
    // Random arguments may ask for something the program turns down, so a refusal is a valid
    // result; any other code but success ends the run.
    if (outcome.code != ExitCode::Done && outcome.code != ExitCode::Refused)
        return QStringLiteral("the command failed: ") + outcome.message;
    // The configurator learns of the other program's changes to the stored lists from the settings file,
    // and of those to the mouse when its screen connects again.
    const QString file = m_rig.settings.folder();
    // The comparison answers with a reason or with nothing, so its negation holds once the
    // session's lists equal the file's.
    const bool followed = QTest::qWaitFor(
        [&] { return !SoakInvariants::fileMatchesSession(*m_session, file); }, NotificationBoundMs);
    // The comparison is made once more to get the reason; should the lists have come to agree in
    // the meantime, the reason is left empty.
    if (!followed)
        return QStringLiteral("the session did not follow the command line's changes: ") +
               SoakInvariants::fileMatchesSession(*m_session, file).value_or(QString());
    // The new connect brings the session up to what the command left in the mouse before step()
    // compares the two.
    return connectAgain();
}
