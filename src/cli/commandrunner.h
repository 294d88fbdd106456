#pragma once

#include "cli/commanddefinition.h"
#include "cli/commandoutput.h"
#include "cli/commandresult.h"
#include "cli/devicefacts.h"
#include "cli/invocation.h"
#include "hid/hiddeviceentry.h"
#include "protocol/failure.h"

#include <QCoro/QCoroFwd>
#include <QObject>

#include <optional>

class DeliveryWatch;
class DeviceEnvironment;
class DeviceSession;
class MouseProtocol;

// Carries out one command through the device session, its stores and the shared editing rules, as the
// screens do: every change goes to the session, then the current profile, then the mouse. It makes ready
// what the command's entry in the table says it needs, and waits until the mouse has been sent everything
// before it answers, so the program may end right after.
class CommandRunner : public QObject {
    Q_OBJECT

public:
    // lines: where output goes that comes while the command runs (battery --watch), line by line.
    CommandRunner(DeviceEnvironment& environment, Invocation invocation, LineSink lines,
                  QObject* parent = nullptr);

    QCoro::Task<CommandResult> run();

private:
    // The table names the handlers below.
    friend class CommandTable;

    using Needs = CommandDefinition::Needs;

    QCoro::Task<QList<HidDeviceEntry>> listing();
    // Why what the command needs is not there.
    QCoro::Task<std::optional<CommandFailure>> prepare(Needs needs);
    QCoro::Task<std::optional<CommandFailure>> openStoredLists();
    QCoro::Task<std::optional<CommandFailure>> connectMouse();
    // Waits until everything queued for the mouse has gone out; why it did not all reach the mouse.
    QCoro::Task<std::optional<CommandFailure>> delivered(Needs needs);

    QCoro::Task<CommandResult> listDevices();
    CommandResult info() const;
    QCoro::Task<CommandResult> battery();
    CommandResult configGet() const;
    QCoro::Task<CommandResult> configSet();
    CommandResult buttonsGet() const;
    QCoro::Task<CommandResult> buttonsSet();
    QCoro::Task<CommandResult> buttonsReset();
    CommandResult macroList() const;
    CommandResult macroShow() const;
    QCoro::Task<CommandResult> macroDelete();
    QCoro::Task<CommandResult> macroUpload();
    QCoro::Task<CommandResult> macroImport();
    CommandResult profileList() const;
    QCoro::Task<CommandResult> profileActivate();
    CommandResult profileCreate();
    CommandResult profileRename();
    CommandResult profileLink();
    CommandResult profileUnlink();
    CommandResult profileDelete();
    CommandResult profileExport() const;
    CommandResult profileImport();
    QCoro::Task<CommandResult> factoryReset();
    QCoro::Task<CommandResult> diagnose();

    QCoro::Task<CommandResult> upload();
    // The macro list after an upload, or why the upload did not go through, after the failure's context.
    // The macro list after an upload, or why the upload failed, context saying what was under way.
    CommandResult uploaded(const Outcome& failure, const QString& context) const;
    std::optional<CommandFailure> noSuchProfile() const;
    // Why the buttons cannot be shown or changed: the mouse did not report them, so the session holds
    // the model's factory buttons, not the mouse's. consequence follows the reason.
    std::optional<CommandFailure> buttonsUnread(const QString& consequence = {}) const;

    DeviceSession& session() const;
    // What the connected mouse told of itself.
    DeviceFacts deviceFacts() const;
    // What the device of this product tells once opened; nothing when it did not answer.
    QCoro::Task<std::optional<DeviceFacts>> readingsOf(QString productName);

    DeviceEnvironment& m_environment;
    Invocation m_invocation;
    LineSink m_lines;
    DeliveryWatch* m_delivery;
};
