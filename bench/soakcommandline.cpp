/*
 * Runs one command on a simulated bus of its own, whose mouse starts as a copy of the caller's
 * mouse. It then waits for the exchanges to end, compares the command's session with that mouse
 * and copies the mouse back. Arguments that do not parse return early and leave the caller's mouse
 * untouched.
 */
#include "soakcommandline.h"

#include "cli/commandrunner.h"
#include "cli/deviceenvironment.h"
#include "exchangewatch.h"
#include "hid/monotonicclock.h"
#include "session/device/devicesession.h"
#include "sim/simulatedhidaccess.h"
#include "soakinvariants.h"

#include <QCoro/QCoroTask>

SoakCommandLine::Outcome SoakCommandLine::run(VirtualMouse& mouse, const QString& settingsFile,
                                              const QStringList& arguments) {
    auto parsed = Invocation::parse(arguments);
    if (const auto* failure = std::get_if<CommandFailure>(&parsed))
        return {failure->code, failure->message, std::nullopt};

    auto access =
        std::make_unique<SimulatedHidAccess>(MonotonicClock::system(), SimulatedHidAccess::Grants::All);
    // The access is moved into the options below, so the bus is reached through this reference
    // from then on.
    SimulatedHidAccess& bus = *access;
    SimulatedHidDevice* device = access->plug(VirtualMouse::Connection::Cable);
    device->mouse() = mouse;
    DeviceEnvironment::Options options;
    options.access = std::move(access);
    options.settingsFile = settingsFile;
    DeviceEnvironment environment(std::move(options));

    Outcome outcome;
    CommandRunner runner(environment, std::get<Invocation>(parsed), {});
    const CommandResult result = QCoro::waitFor(runner.run());
    if (const auto* failure = std::get_if<CommandFailure>(&result)) {
        outcome.code = failure->code;
        outcome.message = failure->message;
    }
    // A command that failed is checked as well. Without an open connection there is no session
    // state to compare, so that case passes.
    if (!ExchangeWatch(environment.registry(), bus).waitUntilSettled())
        outcome.broken = QStringLiteral("the command line's exchanges did not end");
    else if (environment.session().connection().isOpen()) {
        outcome.broken = SoakInvariants::mouseMatchesSession(environment.session(), device->mouse());
        if (!outcome.broken)
            outcome.broken = SoakInvariants::profileMatchesSession(environment.session());
    }
    mouse = device->mouse();
    return outcome;
}
