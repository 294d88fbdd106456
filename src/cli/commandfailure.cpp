/*
 * Turns a Failure into an exit code and a message according to its kind.
 */
#include "cli/commandfailure.h"

CommandFailure CommandFailure::of(const Failure& failure, const QString& context) {
    switch (failure.kind) {
    case Failure::Kind::NoAnswer:
    case Failure::Kind::DeviceGone:
        return {ExitCode::DeviceFailed,
                context.isEmpty() ? failure.detail : QStringLiteral("%1: %2").arg(context, failure.detail)};
    case Failure::Kind::Refused:
    case Failure::Kind::Storage:
    case Failure::Kind::Invalid:
        break;
    }
    // The context is dropped here; a refusal shows its detail alone.
    return refused(failure.detail);
}
