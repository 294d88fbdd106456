#include "protocol/macromemoryerror.h"

namespace {

QString describe(const MacroMemoryError& error) {
    switch (error.reason) {
    case MacroMemoryError::Reason::TooManyMacros:
        return QStringLiteral("%1 macros would not fit: the mouse holds at most %2")
            .arg(error.found)
            .arg(error.limit);
    case MacroMemoryError::Reason::TooManyEvents:
        return QStringLiteral(
                   "%1 key and button events would not fit the mouse's macro memory, which holds %2")
            .arg(error.found)
            .arg(error.limit);
    case MacroMemoryError::Reason::SlotOutOfRange:
    case MacroMemoryError::Reason::DataTooLong:
        break;
    }
    return QStringLiteral("the macros do not fit the mouse's macro memory");
}

} // namespace

Failure MacroMemoryError::failure() const {
    return {Failure::Kind::Invalid,
            QStringLiteral("macroMemoryFull"),
            {{QStringLiteral("found"), found}, {QStringLiteral("limit"), limit}},
            describe(*this)};
}
