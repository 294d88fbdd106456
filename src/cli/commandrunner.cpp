/*
 * Carries one command from its start to its result. The environment is started, what the command's
 * definition needs is made ready, the handler runs, and for a command that changes the mouse the
 * result then waits until what was sent has been answered. The handlers work on the environment's
 * one session, take their operands from the invocation and answer with rendered records or with a
 * failure. The runner may be destroyed during a wait, so a coroutine that uses members afterwards
 * holds a QPointer to the runner and tests it first.
 */
#include "cli/commandrunner.h"

#include "cli/batterywatch.h"
#include "cli/configeditor.h"
#include "cli/deliverywatch.h"
#include "cli/devicechoice.h"
#include "cli/deviceenvironment.h"
#include "cli/diagnosisreport.h"
#include "cli/functionparser.h"
#include "cli/macroimportfile.h"
#include "cli/recordviews.h"
#include "cli/terminaltext.h"
#include "hid/hidregistry.h"
#include "hid/linux/grantstore.h"
#include "keys/shippedkeydata.h"
#include "protocol/macromemoryimage.h"
#include "protocol/mouseprotocol.h"
#include "session/batteryreading.h"
#include "session/device/devicesession.h"
#include "session/devicelock.h"
#include "session/foreground/linux/procreader.h"
#include "session/macrostore.h"
#include "session/profileactions.h"
#include "session/profilestore.h"
#include "session/recordidentity.h"
#include "session/rules/assignbutton.h"
#include "session/rules/macrotypes.h"
#include "session/rules/profileimport.h"
#include "session/rules/programlinks.h"
#include "session/rules/refusalmessages.h"
#include "session/runtimefolder.h"
#include "session/settingsstore.h"
#include "session/userfile.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

#include <algorithm>

namespace {

// Begins with a comma because it is joined to a finished clause, as in "the mouse did not report
// its buttons, so none is written".
const QString NoneWritten = QStringLiteral(", so none is written");
// What the user may check when the device went away or the mouse fell silent.
const QString StillPlugged = QStringLiteral("is it still plugged in?");
const QString InRange = QStringLiteral("is it switched on and, through the receiver, in range?");
// Built from InRange when the program starts. Constants of one source file are initialised from
// top to bottom, so this one must stay below InRange.
const QString ButtonsNotTaken =
    QStringLiteral("the mouse did not take the buttons, so the profile keeps its last ones; ") + InRange;

// The exit code matters beyond the exit status: run() lets a failed delivery replace a result with
// this code, but leaves a refusal as it is.
CommandFailure deviceFailed(const QString& message) {
    return {ExitCode::DeviceFailed, message};
}

// What a coroutine returns when the runner was destroyed while it waited. It is a free function,
// so it can be called when no member may be touched any more.
CommandFailure stopped() {
    return deviceFailed(QStringLiteral("stopped"));
}

// Why an edit of the profile named was kept nowhere, notReached telling a mouse that did not take it.
std::optional<CommandFailure> notKept(EditLanding landing, const QString& profileName,
                                      const QString& notReached) {
    // An empty outcome means that the edit was kept. The profile's name is escaped first because
    // it ends up in a line printed on the terminal.
    if (const Outcome failure = failureOf(landing, TerminalText::escaped(profileName), notReached))
        return CommandFailure::of(*failure);
    return std::nullopt;
}

// Decides whether run() waits for delivery after the handler. A new kind of need that writes to
// the mouse has to be added here, or its command would report success before the mouse has
// answered.
bool sendsToTheMouse(CommandDefinition::Needs needs) {
    return needs == CommandDefinition::Needs::Changes || needs == CommandDefinition::Needs::MacroMemory;
}

// Both imports refuse a file above the limit unread, whatever it holds.
std::variant<QByteArray, QString> readImport(const QString& path) {
    auto content = UserFile::read(path, MaxImportFileSize);
    // Only bytes above the limit are turned into an error here; a file of exactly
    // MaxImportFileSize passes. An error from the read itself is already the QString alternative
    // and is returned unchanged.
    if (const auto* bytes = std::get_if<QByteArray>(&content); bytes && bytes->size() > MaxImportFileSize)
        return QStringLiteral("%1: the file is larger than 1 MiB").arg(path);
    return content;
}

} // namespace

// The delivery watch is a child of the runner and goes with it. It exists from the start but has
// no mouse to watch until connectMouse() calls follow().
CommandRunner::CommandRunner(DeviceEnvironment& environment, Invocation invocation, LineSink lines,
                             QObject* parent)
    : QObject(parent), m_environment(environment), m_invocation(std::move(invocation)),
      m_lines(std::move(lines)), m_delivery(new DeliveryWatch(environment.registry().access(), this)) {}

DeviceSession& CommandRunner::session() const {
    return m_environment.session();
}

QCoro::Task<CommandResult> CommandRunner::run() {
    const QPointer<CommandRunner> self(this);
    co_await m_environment.start();
    if (!self)
        co_return stopped();
    const CommandDefinition& definition = *m_invocation.definition;
    const std::optional<CommandFailure> unmet = co_await prepare(definition.needs);
    if (!self)
        co_return stopped();
    if (unmet)
        co_return *unmet;
    // The result is a local of this coroutine, so it can still be returned when the runner has
    // gone in the meantime. An edit that was carried out is then not reported as stopped.
    CommandResult result = co_await definition.handler(*this);
    // What sends nothing stands on what was read, whatever happens to the device afterwards.
    if (!self || !sendsToTheMouse(definition.needs))
        co_return result;
    const std::optional<CommandFailure> undelivered = co_await delivered(definition.needs);
    if (!self)
        co_return result;
    // A refusal sent nothing; anything else is only done once the mouse has it.
    const auto* failure = std::get_if<CommandFailure>(&result);
    // Three cases: output for an edit the mouse never confirmed becomes the delivery failure; a
    // handler's own device failure is replaced by it too, as it tells more about what happened to
    // the device; a refusal, such as a macro index that does not exist, stays, even if the device
    // left at the same moment.
    if (undelivered && (!failure || failure->code == ExitCode::DeviceFailed))
        co_return *undelivered;
    co_return result;
}

// The arguments are named locals, so they lie in the coroutine's frame and outlive the suspension
// however devices() takes them.
QCoro::Task<QList<HidDeviceEntry>> CommandRunner::listing() {
    const bool force = false;
    const QList<HidFilter> filters;
    const bool userAction = false;
    const QList<HidDeviceEntry> devices =
        co_await m_environment.registry().devices(force, filters, userAction);
    co_return devices;
}

// An empty optional means that the handler may run. The three needs that open the mouse are made
// ready alike; they part only after the handler, in run() and delivered().
QCoro::Task<std::optional<CommandFailure>> CommandRunner::prepare(Needs needs) {
    switch (needs) {
    case Needs::Listing:
        co_return std::nullopt;
    case Needs::StoredLists: {
        const std::optional<CommandFailure> closed = co_await openStoredLists();
        co_return closed;
    }
    case Needs::Readings:
    case Needs::Changes:
    case Needs::MacroMemory: {
        const std::optional<CommandFailure> notConnected = co_await connectMouse();
        co_return notConnected;
    }
    }
    // Reached only by a value without a case above. A new need that is not given one would count
    // as ready with nothing opened.
    co_return std::nullopt;
}

QCoro::Task<std::optional<CommandFailure>> CommandRunner::openStoredLists() {
    const QPointer<CommandRunner> self(this);
    const QList<HidDeviceEntry> devices = co_await listing();
    // The empty optional does not pass for readiness here: run() tests its own pointer to the
    // runner before it looks at this result.
    if (!self)
        co_return std::nullopt;
    // The product is chosen from the devices present, the device asked for and the settings. The
    // answer is either the product whose lists are to be opened or the reason why none could be
    // chosen.
    const auto product = DeviceChoice(devices, m_invocation.device).storedProduct(m_environment.settings());
    if (const auto* failure = std::get_if<CommandFailure>(&product))
        co_return *failure;
    session().openStoredLists(std::get<QString>(product));
    co_return std::nullopt;
}

QCoro::Task<std::optional<CommandFailure>> CommandRunner::connectMouse() {
    const QPointer<CommandRunner> self(this);
    const QString device = m_invocation.device;
    const QList<HidDeviceEntry> devices = co_await listing();
    if (!self)
        co_return std::nullopt;
    // Refused from the listing alone, before the session tries to open anything, so a wrong or
    // ambiguous choice does not read as a device failure.
    if (const std::optional<CommandFailure> refusal = DeviceChoice(devices, device).refusalToOpen())
        co_return refusal;

    const QList<HidFilter> filters{HidRegistry::CommandInterface};
    const bool connected = co_await session().connectMouse(filters, device);
    if (!self)
        co_return std::nullopt;
    if (!connected)
        co_return deviceFailed(
            QStringLiteral("the device could not be opened or is not a model this program knows"));
    // Following starts before the handler runs, so that what the handler sends is covered when
    // delivered() asks whether everything was answered. It also has to precede the departure test
    // on the next line.
    m_delivery->follow(session().connection().mouse());
    if (m_delivery->departed())
        co_return deviceFailed(QStringLiteral("the device went away while the mouse was being read; ") +
                               StillPlugged);
    // One answered read is enough to go on. A handler that depends on a particular block therefore
    // checks for it itself, as configGet() does for the configuration and buttonsUnread() for the
    // buttons.
    if (!session().state().initialReads().any())
        co_return deviceFailed(QStringLiteral("the mouse did not answer; ") + InRange);
    co_return std::nullopt;
}

QCoro::Task<std::optional<CommandFailure>> CommandRunner::delivered(Needs needs) {
    const QPointer<CommandRunner> self(this);
    const QPointer<MouseProtocol> mouse = session().connection().mouse();
    if (!mouse)
        co_return std::nullopt;
    // The device's line is first in, first out: a pause queued now ends after everything queued before.
    co_await mouse->api().timeout(0);
    if (!self)
        co_return std::nullopt;
    // For the macro memory the advice differs: the list stays stored although the mouse may not
    // have it, so the user is told how to write it again instead of what to check on the device.
    const QString kept = needs == Needs::MacroMemory
                             ? QStringLiteral("the macro list is kept and 'macro upload' writes it again")
                             : QString();
    // Departure is tested before the answers, because a device that left may also have left
    // reports unanswered, and its going is the more exact reason.
    if (m_delivery->departed())
        co_return deviceFailed(QStringLiteral("the device went away before everything reached the mouse; %1")
                                   .arg(kept.isEmpty() ? StillPlugged : kept));
    if (!m_delivery->allAnswered())
        co_return deviceFailed(
            QStringLiteral("the mouse did not confirm everything it was sent, so the change may not have "
                           "reached it; %1")
                .arg(kept.isEmpty() ? InRange : kept));
    co_return std::nullopt;
}

// Nothing of the runner is used after the wait, only the list itself, so no pointer to the runner
// is needed here.
QCoro::Task<CommandResult> CommandRunner::listDevices() {
    const QList<HidDeviceEntry> devices = co_await listing();
    if (devices.isEmpty())
        co_return DeviceChoice::nothingFound();
    co_return RecordViews::devices(devices);
}

DeviceFacts CommandRunner::deviceFacts() const {
    const DeviceSession& s = session();
    // Without a mouse both ids are given as -1, which no real 16-bit USB id can be.
    const MouseProtocol* mouse = s.connection().mouse();
    const BatteryReading reading = BatteryReading::of(s);
    return {s.state().deviceName(), mouse ? mouse->vendorId() : -1, mouse ? mouse->productId() : -1,
            s.state().connection(), s.state().deviceVersion(),      reading.level,
            reading.charging};
}

CommandResult CommandRunner::info() const {
    return RecordViews::info(deviceFacts());
}

// Without the watch option this is one reading and a normal result. With it the lines go straight
// to the line sink while the command runs, and the command ends only when the device leaves, so a
// watch finishes with the device failure and never with output.
QCoro::Task<CommandResult> CommandRunner::battery() {
    if (!m_invocation.watch)
        co_return RecordViews::battery(BatteryReading::of(session()));
    const QPointer<CommandRunner> self(this);
    auto* watch = new BatteryWatch(session(), m_environment.registry(), m_lines, m_invocation.json, this);
    co_await watch->untilDeparted();
    if (!self)
        co_return stopped();
    co_return deviceFailed(QStringLiteral("the device went away; ") + StillPlugged);
}

CommandResult CommandRunner::configGet() const {
    // The command can get here without a configuration, since connectMouse() is content with any
    // one of the first reads.
    if (!session().shown().config())
        return deviceFailed(QStringLiteral("the mouse did not report its configuration"));
    return RecordViews::config(*session().shown().config());
}

QCoro::Task<CommandResult> CommandRunner::configSet() {
    // All assignments are parsed before any is applied. In a command with three of them, an error
    // in the last refuses the whole command and nothing is sent.
    QList<FieldAssignment> assignments;
    for (const QString& text : m_invocation.assignments) {
        auto parsed = FieldAssignment::parse(text);
        if (const auto* error = std::get_if<QString>(&parsed))
            co_return CommandFailure::refused(*error);
        assignments.append(std::get<FieldAssignment>(parsed));
    }
    if (!session().shown().config())
        co_return deviceFailed(QStringLiteral("the mouse did not report its configuration") + NoneWritten);
    // The editor is given the model's DPI levels and range and the current connection, and works
    // from the configuration shown now, so fields that are not named are carried over from it.
    const ConfigEditor editor(ConfigEditor::Context{
        session().layout().dpiLevels(), session().layout().dpiRange(), session().state().connection()});
    auto edited = editor.apply(*session().shown().config(), assignments);
    if (const auto* failure = std::get_if<CommandFailure>(&edited))
        co_return *failure;
    const QPointer<CommandRunner> self(this);
    // Taken before the wait, as another profile may be shown by the time the write ends, and a
    // failure has to name the one that was edited.
    const QString profileName = session().shown().profile().name;
    const EditLanding landing = co_await session().writer().writeConfig(std::get<MouseConfig>(edited));
    if (!self)
        co_return stopped();
    if (const auto failure = notKept(
            landing, profileName,
            QStringLiteral("the mouse did not take the configuration, so the profile keeps its last one; ") +
                InRange))
        co_return *failure;
    // Read from the session again rather than taken from the edited value, so the output is what
    // the session shows after the write.
    co_return RecordViews::config(*session().shown().config());
}

CommandResult CommandRunner::buttonsGet() const {
    const ShippedKeyData& shipped = ShippedKeyData::get();
    if (!shipped.catalogue() || !shipped.systemKeys())
        return deviceFailed(QStringLiteral("the function catalogue cannot be read"));
    // The listing names functions in English whatever the user's language is, so its output stays
    // the same for scripts.
    const Translate english = m_environment.english();
    const QList<SystemKeyEntry> systemKeys = shipped.translatedSystemKeys(english);
    const QList<MacroRecord> macros = session().macro()->macroList();
    const FunctionCatalogue& catalogue = *shipped.catalogue();
    return RecordViews::buttons(session().shown().keys(), [&](const MouseKey& key) {
        return ButtonAssignment::fromFunction(catalogue, systemKeys, macros, key.function(), english).keyName;
    });
}

QCoro::Task<CommandResult> CommandRunner::buttonsSet() {
    const ShippedKeyData& shipped = ShippedKeyData::get();
    if (!shipped.catalogue() || !shipped.systemKeys())
        co_return deviceFailed(QStringLiteral("the function catalogue cannot be read"));
    const Translate translate = m_environment.translate();
    // Unlike the listing, the parser is given the user's language as well as English, with the
    // system keys translated into the former.
    const FunctionParser parser(*shipped.catalogue(), shipped.translatedSystemKeys(translate), translate,
                                m_environment.english());
    auto parsed = parser.parse(m_invocation.text, session().macro()->macroList());
    if (const auto* error = std::get_if<QString>(&parsed))
        co_return CommandFailure::refused(*error);
    // The mouse is sent the whole block: every other button would get the model's factory function.
    if (const auto unread = buttonsUnread(NoneWritten))
        co_return *unread;
    // The assignment yields the complete list of keys with one of them replaced, or a refusal.
    // That list is what writeKeys() sends as one block.
    const auto assigned = assignButton(session().shown().keys(), *m_invocation.number,
                                       std::get<ButtonAssignment>(parsed), translate);
    if (const auto* refusal = std::get_if<EditRefusal>(&assigned))
        co_return CommandFailure::of(failureOf(*refusal));
    const QPointer<CommandRunner> self(this);
    const QList<MouseKey> keys = std::get<ButtonAssigned>(assigned).keys;
    const QString profileName = session().shown().profile().name;
    const EditLanding landing = co_await session().writer().writeKeys(keys);
    if (!self)
        co_return stopped();
    if (const auto failure = notKept(landing, profileName, ButtonsNotTaken))
        co_return *failure;
    co_return buttonsGet();
}

QCoro::Task<CommandResult> CommandRunner::buttonsReset() {
    const QPointer<CommandRunner> self(this);
    const QString profileName = session().shown().profile().name;
    // Only a starting value: either branch below overwrites it or returns before it is used.
    EditLanding landing = EditLanding::NotReached;
    if (m_invocation.number) {
        // Resetting one button needs the others to have been read, as buttonsSet() does. Resetting
        // all of them needs no reading, so that branch has no such test.
        if (const auto unread = buttonsUnread(NoneWritten))
            co_return *unread;
        const int index = *m_invocation.number;
        // Buttons are counted from 0: with six keys, 0 to 5 are accepted and 6 is refused.
        if (index < 0 || index >= session().shown().keys().size())
            co_return CommandFailure::of(failureOf(EditRefusal::NoSuchButton));
        landing = co_await session().factoryReset().resetSingleKey(index);
    } else {
        landing = co_await session().factoryReset().resetAllMouseKeys();
    }
    if (!self)
        co_return stopped();
    if (const auto failure = notKept(landing, profileName, ButtonsNotTaken))
        co_return *failure;
    co_return buttonsGet();
}

CommandResult CommandRunner::macroList() const {
    return RecordViews::macros(session().macro()->macroList(), m_environment.english());
}

CommandResult CommandRunner::macroShow() const {
    const QList<MacroRecord> macros = session().macro()->macroList();
    const int index = *m_invocation.number;
    // Macros are counted from 0 as well, so with three stored, index 3 is the first one refused.
    if (index >= macros.size())
        return CommandFailure::refused(
            QStringLiteral("there is no macro %1; 'macro list' lists them").arg(index));
    return RecordViews::macro(index, macros.at(index), m_environment.english());
}

QCoro::Task<CommandResult> CommandRunner::macroDelete() {
    const QPointer<CommandRunner> self(this);
    const int index = *m_invocation.number;
    const QList<MacroRecord>& macros = session().macro()->macroList();
    if (index >= macros.size())
        co_return CommandFailure::refused(
            QStringLiteral("there is no macro %1; 'macro list' lists them").arg(index));
    // The macro is handed over as a reference made from the record itself, not as a bare position.
    // A failure here can mean that the list has already changed while the mouse's memory has not,
    // which is what the message below says.
    const Outcome failure =
        co_await session().macroSync().deleteMacro(RecordIdentity::refOf(macros.at(index)));
    if (!self)
        co_return stopped();
    co_return uploaded(failure,
                       QStringLiteral("the macro was deleted but writing the mouse's macro memory failed"));
}

QCoro::Task<CommandResult> CommandRunner::macroUpload() {
    // The image is built only to find out whether the list fits the mouse's format; it is not what
    // gets sent. upload() hands the records to the mouse, which it does only if this succeeded.
    const auto image = MacroMemoryImage::build(session().macro()->macroList());
    if (const auto* error = std::get_if<MacroMemoryError>(&image))
        co_return CommandFailure::of(error->failure());
    CommandResult uploaded = co_await upload();
    co_return uploaded;
}

QCoro::Task<CommandResult> CommandRunner::upload() {
    const QPointer<CommandRunner> self(this);
    const QPointer<MouseProtocol> mouse = session().connection().mouse();
    if (!mouse)
        co_return deviceFailed(QStringLiteral("the mouse has gone"));
    // A copy of the list is held across the wait, so a change to the stored macros meanwhile does
    // not alter what this write was given.
    const QList<MacroRecord> macros = session().macro()->macroList();
    const Outcome failure = co_await mouse->setMacro(macros);
    if (!self)
        co_return stopped();
    co_return uploaded(failure, QStringLiteral("writing the mouse's macro memory failed"));
}

// Shared ending of the macro commands that write the memory. On success it answers with the whole
// list as it is stored then; the context is used only when the device failed.
CommandResult CommandRunner::uploaded(const Outcome& failure, const QString& context) const {
    if (failure)
        return CommandFailure::of(*failure, context);
    return macroList();
}

QCoro::Task<CommandResult> CommandRunner::macroImport() {
    const QString path = m_invocation.text;
    auto content = readImport(path);
    if (const auto* error = std::get_if<QString>(&content))
        co_return CommandFailure::refused(*error);
    auto parsed = MacroImportFile::parse(std::get<QByteArray>(content));
    // Both texts go into one arg() call, which fills the markers in a single pass. A path that
    // itself contains "%2" therefore stays as it is instead of swallowing the error text.
    if (const auto* error = std::get_if<QString>(&parsed))
        co_return CommandFailure::refused(QStringLiteral("%1: %2").arg(path, *error));
    const QList<MacroRecord> imported = std::get<QList<MacroRecord>>(parsed);

    // Refused before anything is stored, so that the list never holds what the mouse cannot take.
    const bool untilSameKey = std::any_of(imported.begin(), imported.end(), [](const MacroRecord& macro) {
        return macro.type == MacroTypes::UntilSameKey;
    });
    // A single macro of this type refuses the whole file, so an import is never stored in part.
    if (untilSameKey && !session().state().hasMacroType4())
        co_return CommandFailure::refused(
            QStringLiteral("%1: macro type %2 needs firmware %3 or later; the mouse has %4")
                .arg(path, QString::number(MacroTypes::UntilSameKey), DeviceState::MacroType4Version,
                     session().state().deviceVersion()));
    // Tested for the stored and imported macros together, because upload() writes the whole list:
    // two lists that fit on their own may not fit as one.
    const auto image = MacroMemoryImage::build(session().macro()->macroList() + imported);
    if (const auto* error = std::get_if<MacroMemoryError>(&image))
        co_return CommandFailure::of(error->failure());
    // The change is a function of the list the store passes in, so the imported macros are
    // appended to that list and not to the copy used for the test above. False means the store
    // took nothing.
    const bool stored =
        session().macro()->setMacroList([imported](QList<MacroRecord> macros) { return macros + imported; });
    if (!stored)
        co_return CommandFailure::refused(
            QStringLiteral("the macro list would pass %1 macros").arg(MacroStore::MaxMacros));
    CommandResult uploaded = co_await upload();
    co_return uploaded;
}

CommandResult CommandRunner::profileList() const {
    return RecordViews::profiles(session().profile()->profiles(), session().profileIndex(),
                                 m_environment.english());
}

// The consequence is appended to the message, so a caller says what did not happen because of the
// missing reading.
std::optional<CommandFailure> CommandRunner::buttonsUnread(const QString& consequence) const {
    if (session().state().initialReads().buttons)
        return std::nullopt;
    return deviceFailed(QStringLiteral("the mouse did not report its buttons") + consequence);
}

// To be called only by commands whose operands include a number, since it is read without a test.
// Profiles are counted from 0, so with four of them 4 is the first one refused.
std::optional<CommandFailure> CommandRunner::noSuchProfile() const {
    if (*m_invocation.number < session().profile()->profiles().size())
        return std::nullopt;
    return CommandFailure::of(failureOf(EditRefusal::NoSuchProfile));
}

QCoro::Task<CommandResult> CommandRunner::profileActivate() {
    const QPointer<CommandRunner> self(this);
    if (const auto failure = noSuchProfile())
        co_return *failure;
    // A profile in use already is not sent again, as a click on its row does nothing.
    const int position = *m_invocation.number;
    const Outcome failure =
        co_await ProfileActions::activate(session(), session().profile()->refAt(position));
    if (!self)
        co_return stopped();
    // A refusal carries its own explanation and is passed on below. Other kinds of failure are put
    // down to the mouse and worded here, because the user needs to know that the former profile is
    // still the active one.
    if (failure && failure->kind != Failure::Kind::Refused)
        co_return deviceFailed(
            QStringLiteral("the mouse did not take profile %1, so the profile in use before stays active; %2")
                .arg(QString::number(position), InRange));
    if (failure)
        co_return CommandFailure::of(*failure);
    co_return profileList();
}

CommandResult CommandRunner::profileCreate() {
    if (const Outcome failure = ProfileActions::create(session(), m_invocation.text))
        return CommandFailure::of(*failure);
    return profileList();
}

CommandResult CommandRunner::profileRename() {
    if (const Outcome failure = ProfileActions::rename(
            session(), session().profile()->refAt(*m_invocation.number), m_invocation.text))
        return CommandFailure::of(*failure);
    return profileList();
}

CommandResult CommandRunner::profileLink() {
    if (const auto failure = noSuchProfile())
        return *failure;
    if (const Outcome failure = session().profile()->linkProgram(
            session().profile()->refAt(*m_invocation.number), m_invocation.text))
        return CommandFailure::of(*failure);
    return profileList();
}

CommandResult CommandRunner::profileUnlink() {
    if (const auto failure = noSuchProfile())
        return *failure;
    const int position = *m_invocation.number;
    const RecordRef profile = session().profile()->refAt(position);
    // The flag is tested rather than the text, so that a name given as an empty string is judged
    // by normalized() and not mistaken for a name left out.
    if (!m_invocation.textGiven) {
        session().profile()->unlinkProgram(profile);
        return profileList();
    }
    // An unusable name is refused before the store is touched. The normalized form is used both
    // for the lookup and in the message, so the user sees what was really searched for.
    const std::variant<QString, Failure> program = ProgramLinks::normalized(m_invocation.text);
    if (const auto* invalid = std::get_if<Failure>(&program))
        return CommandFailure::of(*invalid);
    // False tells that the profile had no such link, which is reported instead of passing silently
    // as done.
    if (!session().profile()->unlinkProgram(profile, std::get<QString>(program)))
        return CommandFailure::refused(
            QStringLiteral("profile %1 is not linked to %2")
                .arg(QString::number(position), TerminalText::escaped(std::get<QString>(program))));
    return profileList();
}

CommandResult CommandRunner::profileDelete() {
    if (const Outcome failure =
            ProfileActions::remove(session(), session().profile()->refAt(*m_invocation.number)))
        return CommandFailure::of(*failure);
    return profileList();
}

CommandResult CommandRunner::profileExport() const {
    if (const auto failure = noSuchProfile())
        return *failure;
    const int position = *m_invocation.number;
    const QString path = m_invocation.text;
    if (const Outcome failure =
            ProfileActions::exportTo(session(), session().profile()->refAt(position), path))
        return CommandFailure::of(*failure);
    // The JSON form carries the path unaltered for scripts, while the text form escapes it for the
    // terminal. The position is filled in first: a number cannot bring in a new marker, so a path
    // such as "%1.json" comes out whole.
    return CommandOutput{
        QJsonObject{{QStringLiteral("profile"), position}, {QStringLiteral("file"), path}},
        QStringLiteral("profile %1 written to %2\n").arg(position).arg(TerminalText::escaped(path))};
}

CommandResult CommandRunner::profileImport() {
    const QString path = m_invocation.text;
    auto content = readImport(path);
    if (const auto* error = std::get_if<QString>(&content))
        return CommandFailure::refused(*error);
    // A failure is reported as a refusal of the file whatever its kind, with the path in front so
    // the user knows which file is meant.
    if (const Outcome failure = ProfileActions::importFile(session(), std::get<QByteArray>(content)))
        return CommandFailure::refused(QStringLiteral("%1: %2").arg(path, failure->detail));
    return profileList();
}

QCoro::Task<CommandResult> CommandRunner::factoryReset() {
    const QPointer<CommandRunner> self(this);
    const QString profileName = session().shown().profile().name;
    const EditLanding landing = co_await session().factoryReset().restoreFactorySettings();
    // The landing alone decides the result. If the reset was kept, the configuration shown
    // afterwards is printed as the confirmation.
    if (!self)
        co_return stopped();
    if (const auto failure = notKept(
            landing, profileName,
            QStringLiteral("the factory settings did not reach the mouse, or the model's cannot be read")))
        co_return *failure;
    co_return RecordViews::config(*session().shown().config());
}

// The name is taken by value, so the coroutine keeps its own copy across the wait. An empty result
// means that the mouse could not be opened or answered none of its first reads.
QCoro::Task<std::optional<DeviceFacts>> CommandRunner::readingsOf(QString productName) {
    const QPointer<CommandRunner> self(this);
    const QList<HidFilter> filters{HidRegistry::CommandInterface};
    const bool connected = co_await session().connectMouse(filters, productName);
    if (!self)
        co_return std::nullopt;
    // The facts are copied out before the session lets go of the mouse, because they are read from
    // its state and connection.
    std::optional<DeviceFacts> facts;
    if (connected && session().state().initialReads().any())
        facts = deviceFacts();
    // The next device is read through the same session.
    session().disconnectMouse();
    co_return facts;
}

QCoro::Task<CommandResult> CommandRunner::diagnose() {
    const QPointer<CommandRunner> self(this);
    const QList<HidDeviceEntry> present = co_await listing();
    if (!self)
        co_return stopped();
    const MachineFacts machine = m_environment.machineFacts(present);
    SettingsStore& settings = m_environment.settings();
    // Read only: granting is the configurator's, through its chooser.
    const GrantStore grants(GrantStore::Persistence{
        [&settings] { return settings.get(GrantStore::SettingsKey).value_or(QString()); }, {}});
    const QString lockFolder = RuntimeFolder::path();
    const ProcReader processes;
    QList<DiagnosisReport::Node> nodes;
    // Each node's facts are copied, as the grant and the lock holder are filled in here before
    // judging. Nodes the program does not use are judged without these two.
    for (NodeFacts facts : machine.nodes) {
        if (NodeDiagnosis::usedByProgram(facts.info)) {
            facts.granted = grants.isGranted(facts.info);
            // The lock is looked up by the device's path in the runtime folder. When a process
            // holds it, its id and command name are recorded so that the report can name it.
            if (const std::optional<qint64> pid =
                    DeviceLock::holder(DeviceLock::pathFor(facts.syspath, lockFolder)))
                facts.lockHolder = LockHolder{*pid, processes.comm(*pid)};
        }
        const NodeVerdict verdict = NodeDiagnosis::judge(facts, machine.system);
        nodes.append({facts, verdict, std::nullopt});
    }
    // A second pass, so that all nodes are judged before the first one is opened: the verdicts
    // describe the machine as it was found, not as changed by this command's own reading.
    for (DiagnosisReport::Node& node : nodes) {
        const auto entry = std::find_if(present.begin(), present.end(), [&node](const HidDeviceEntry& e) {
            return e.device && e.device->sharedIdentity() == node.facts.syspath;
        });
        // A node is opened only if its verdict allows it and it matches a listed device by system
        // path. The others stay in the report without readings.
        if (!node.verdict.usable() || entry == present.end())
            continue;
        const QString productName = entry->productName;
        // One device after the other, since they share one session. A mouse that stays silent
        // leaves its readings empty and does not end the diagnosis.
        const std::optional<DeviceFacts> readings = co_await readingsOf(productName);
        if (!self)
            co_return stopped();
        node.readings = readings;
    }
    co_return DiagnosisReport(machine.system, nodes, m_environment.english()).render();
}
