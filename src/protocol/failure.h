#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>
#include <utility>

// Why an operation did not do what it was asked, in one shape from the protocol up to the screens and the
// command line: its kind, which the command line turns into its exit status; the catalogue text the screens
// show, with the values of its placeholders; and an English detail for the log and the terminal. A text that
// reads the same in every language has no key and stands in values' "text".
struct Failure {
    enum class Kind {
        // The mouse did not answer, or another program kept it busy for the whole wait.
        NoAnswer,
        // A rule refused it; nothing was changed.
        Refused,
        // The mouse went away, or there is none.
        DeviceGone,
        // The settings or a file could not be read or written.
        Storage,
        // What was asked cannot be done: malformed, out of range, or too large for the mouse.
        Invalid,
    };

    Kind kind = Kind::Refused;
    QString key;
    QVariantMap values;
    QString detail;
    // The catalogue key of a title of its own, for a failure whose screen titles its toast by the failure (an
    // import refused).
    QString headline{};

    // A write that did not reach the mouse: the screens' "writeNotReached".
    static Failure notReached(Kind kind, QString detail) {
        return {kind, QStringLiteral("writeNotReached"), {}, std::move(detail)};
    }

    friend bool operator==(const Failure&, const Failure&) = default;
};

// How an operation that gives nothing else ended: nothing when it was done.
using Outcome = std::optional<Failure>;
